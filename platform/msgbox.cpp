// Message boxes: a Qt message box shown without a loop of its own; the
// layer's waiting routine runs until it is answered, so that the idle hook
// (the driver) can answer it like a user.
#include <QAbstractButton>
#include <QMessageBox>
#include <QPushButton>

#include "platform/internal.h"

using namespace pm;

namespace {

// Shows one message box at a time and returns the id of the button that answered it. The style
// picks a row of ButtonDefs, and the Qt buttons are made in the same order, so an index leads from
// the clicked button to its id. G() holds the box, its title and its text while ShowAndWait runs
// the program's messages.
struct ButtonDef {
    const char* text;
    ULONG id;
    QMessageBox::ButtonRole role;
};

// The low four bits are one value, not flags; an unlisted value gets OK alone.
std::vector<ButtonDef> ButtonsFor(ULONG style) {
    switch (style & 0x000f) {
        case MB_OKCANCEL:
            return {{"OK", MBID_OK, QMessageBox::AcceptRole}, {"Cancel", MBID_CANCEL, QMessageBox::RejectRole}};
        case MB_YESNO: return {{"Yes", MBID_YES, QMessageBox::YesRole}, {"No", MBID_NO, QMessageBox::NoRole}};
        case MB_YESNOCANCEL:
            return {{"Yes", MBID_YES, QMessageBox::YesRole},
                    {"No", MBID_NO, QMessageBox::NoRole},
                    {"Cancel", MBID_CANCEL, QMessageBox::RejectRole}};
        case MB_CANCEL: return {{"Cancel", MBID_CANCEL, QMessageBox::RejectRole}};
        case MB_ENTER: return {{"Enter", MBID_ENTER, QMessageBox::AcceptRole}};
        case MB_ENTERCANCEL:
            return {{"Enter", MBID_ENTER, QMessageBox::AcceptRole}, {"Cancel", MBID_CANCEL, QMessageBox::RejectRole}};
        default: return {{"OK", MBID_OK, QMessageBox::AcceptRole}};
    }
}

QMessageBox::Icon IconFor(ULONG style) {
    switch (style & 0x00f0) {
        case MB_ICONHAND: return QMessageBox::Critical;
        case MB_ICONEXCLAMATION: return QMessageBox::Warning;
        case MB_ICONASTERISK: return QMessageBox::Information;
        case MB_ICONQUESTION: return QMessageBox::Question;
        default: return QMessageBox::NoIcon;
    }
}

}  // namespace

ULONG WinMessageBox(HWND, HWND owner, PCSZ text, PCSZ title, ULONG, ULONG style) {
    EnsureApplication();
    if (G().messageBox) return MBID_ERROR;  // one at a time
    HWND previouslyActive = G().active;
    auto* box = new QMessageBox();
    box->setWindowTitle(ToQt(title));
    box->setText(ToQt(text));
    // Keeps Qt from reading text such as "<b>" as markup.
    box->setTextFormat(Qt::PlainText);
    box->setIcon(IconFor(style));
    box->setWindowModality(Qt::ApplicationModal);
    std::vector<ButtonDef> defs = ButtonsFor(style);
    std::vector<QPushButton*> buttons;
    buttons.reserve(defs.size());
    for (const ButtonDef& d : defs) buttons.push_back(box->addButton(QString::fromLatin1(d.text), d.role));
    // The third button wins if both bits are set. An index past the last button, such as 2 with
    // Yes and No, sets no default here.
    size_t def = (style & MB_DEFBUTTON3) ? 2 : (style & MB_DEFBUTTON2) ? 1 : 0;
    if (def < buttons.size()) box->setDefaultButton(buttons[def]);
    // Esc answers Cancel where there is one, else the only button.
    for (size_t i = 0; i < defs.size(); ++i)
        if (defs[i].id == MBID_CANCEL) box->setEscapeButton(buttons[i]);
    if (defs.size() == 1) box->setEscapeButton(buttons[0]);

    bool answered = false;
    ULONG result = MBID_ERROR;
    QObject::connect(box, &QMessageBox::buttonClicked, box, [&](QAbstractButton* clicked) {
        for (size_t i = 0; i < buttons.size(); ++i)
            if (buttons[i] == clicked) result = defs[i].id;
        answered = true;
    });
    // Ends the wait even if no click was reported; result then stays MBID_ERROR for the fallback
    // below.
    QObject::connect(box, &QMessageBox::finished, box, [&](int) { answered = true; });
    G().messageBox = box;
    G().messageBoxTitle = CopyText(title);
    G().messageBoxText = CopyText(text);
    ShowAndWait(box, answered);
    // WM_QUIT ended the wait: answer with the only button, otherwise as Cancel.
    if (!answered) result = defs.size() == 1 ? defs[0].id : MBID_CANCEL;
    // Closed without a known button: take Cancel if the box has it, else the first button, so that
    // MBID_ERROR is left to mean that no box was shown.
    if (result == MBID_ERROR) {
        for (const ButtonDef& d : defs)
            if (d.id == MBID_CANCEL) result = MBID_CANCEL;
        if (result == MBID_ERROR) result = defs.front().id;
    }
    G().messageBox = nullptr;
    box->hide();
    delete box;
    // The owner's frame or dialog becomes active again; without one, the window active before, if
    // it outlived the wait.
    if (Window* o = TopLevelOf(owner))
        Activate(o->hwnd);
    else if (Find(previouslyActive))
        Activate(previouslyActive);
    return result;
}
