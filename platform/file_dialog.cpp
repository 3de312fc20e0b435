// The standard file dialog: Qt's own dialog (not the desktop's, so that it
// works on every platform Qt runs on, offscreen included), shown without a
// loop of its own; the layer's waiting routine runs until it is answered, so
// that the idle hook (the driver) can answer it like a user.
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>

#include <cstring>

#include "platform/driver_view.h"
#include "platform/internal.h"

using namespace pm;

namespace {

// Runs one file dialog at a time and returns its outcome through the caller's FILEDLG. WinFileDlg
// registers the Qt dialog in G() before it waits, which is how PmFileDialog can describe it and
// PmAnswerFileDialog can drive it while ShowAndWait still runs. Either kind of answer ends in the
// dialog's finished signal, which sets the flags behind the wait; path and filter are read only
// after that.
QStringList FiltersOf(PCSZ filter) {
    if (filter == nullptr || *filter == '\0') return {};
    return ToQt(filter).split(QStringLiteral(";;"), Qt::SkipEmptyParts);
}

}  // namespace

LONG WinFileDlg(HWND owner, PFILEDLG dialog) {
    if (dialog == nullptr) return DID_CANCEL;
    // Start from a cancelled result with an empty path, so that the early return below and a path
    // that does not fit leave the structure consistent.
    dialog->lReturn = DID_CANCEL;
    dialog->szFullFile[0] = '\0';
    EnsureApplication();
    if (G().fileDialog || G().messageBox) return DID_CANCEL;  // one at a time
    HWND previouslyActive = G().active;
    const bool save = (dialog->fl & FDS_SAVEAS_DIALOG) != 0;

    auto* box = new QFileDialog();
    box->setOption(QFileDialog::DontUseNativeDialog, true);
    // With its overwrite question on, Qt would raise a message box of its own, with a nested loop,
    // when a save names an existing file.
    box->setOption(QFileDialog::DontConfirmOverwrite, true);
    box->setWindowTitle(ToQt(dialog->pszTitle));
    box->setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    box->setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    box->setWindowModality(Qt::ApplicationModal);
    const QString folder = dialog->pszFolder && *dialog->pszFolder ? ToQt(dialog->pszFolder) : QDir::currentPath();
    box->setDirectory(QDir(folder).absolutePath());
    const QStringList filters = FiltersOf(dialog->pszFilter);
    if (!filters.isEmpty()) {
        box->setNameFilters(filters);
        // The index counts from 0 after empty parts are dropped: in "A;;;;B", 1 is B. One out of
        // range leaves Qt's own choice.
        if (dialog->filterIndex >= 0 && dialog->filterIndex < filters.size())
            box->selectNameFilter(filters[dialog->filterIndex]);
    }
    if (dialog->pszFile && *dialog->pszFile) box->selectFile(ToQt(dialog->pszFile));

    bool answered = false, accepted = false;
    // The lambda writes to locals by reference, so the dialog must be deleted before this function
    // returns.
    QObject::connect(box, &QFileDialog::finished, box, [&](int result) {
        answered = true;
        accepted = result == QDialog::Accepted;
    });
    G().fileDialog = box;
    G().fileDialogTitle = CopyText(dialog->pszTitle);
    // WM_QUIT can end the wait unanswered; accepted is then still false and the call reports a
    // cancel.
    ShowAndWait(box, answered);
    if (accepted && !box->selectedFiles().isEmpty()) {
        const std::string path = FromQt(QFileInfo(box->selectedFiles().first()).absoluteFilePath());
        // Strictly less, since the copy takes the terminating zero too.
        if (path.size() < sizeof dialog->szFullFile) {
            std::memcpy(dialog->szFullFile, path.c_str(), path.size() + 1);
            dialog->lReturn = DID_OK;
            // Without filters indexOf gives -1, which is reported as 0.
            const LONG index = static_cast<LONG>(filters.indexOf(box->selectedNameFilter()));
            dialog->filterIndex = index < 0 ? 0 : index;
        }
    }
    G().fileDialog = nullptr;
    G().fileDialogTitle.clear();
    box->hide();
    delete box;
    // The program's messages ran during the wait and may have destroyed windows, so both handles
    // are looked up again.
    if (Window* o = TopLevelOf(owner))
        Activate(o->hwnd);
    else if (Find(previouslyActive))
        Activate(previouslyActive);
    return dialog->lReturn;
}

PmFileDialogInfo PmFileDialog() {
    PmFileDialogInfo info;
    QFileDialog* box = G().fileDialog;
    if (!box) return info;
    info.showing = true;
    info.save = box->acceptMode() == QFileDialog::AcceptSave;
    info.title = G().fileDialogTitle;
    info.folder = FromQt(box->directory().absolutePath());
    for (const QString& f : box->nameFilters()) info.filters.push_back(FromQt(f));
    return info;
}

// An empty path cancels. False means the dialog still shows, unanswered, with the reason in WHY if
// given.
bool PmAnswerFileDialog(const std::string& path, std::string* why, const std::string& filter) {
    QFileDialog* box = G().fileDialog;
    if (!box) {
        if (why) *why = "no file dialog shows";
        return false;
    }
    if (path.empty()) {
        box->reject();
        return true;
    }
    if (!filter.empty()) {
        if (!box->nameFilters().contains(ToQt(filter))) {
            if (why) *why = "no filter " + filter;
            return false;
        }
        box->selectNameFilter(ToQt(filter));
    }
    // A relative path counts from the dialog's folder: "c.txt" in /a/b is /a/b/c.txt. An absolute
    // one stands by itself.
    const QFileInfo file(box->directory(), ToQt(path));
    if (file.isDir()) {
        if (why) *why = "a folder: " + FromQt(file.absoluteFilePath());
        return false;
    }
    if (box->acceptMode() == QFileDialog::AcceptOpen && !file.isFile()) {
        if (why) *why = "no such file: " + FromQt(file.absoluteFilePath());
        return false;
    }
    // As a user types the name into the dialog's name field and presses OK.
    box->setDirectory(file.absolutePath());
    // This is the object name Qt's own dialog gives its name field; selectFile serves when it is
    // not found.
    if (auto* name = box->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
        name->setText(file.fileName());
    else
        box->selectFile(file.fileName());
    // QFileDialog::accept is protected, so the slot is called by name.
    QMetaObject::invokeMethod(box, "accept");
    return true;
}

QWidget* PmFileDialogWidget() { return G().fileDialog.data(); }
