// A print job as pages: "\n\r" ends a line, a form feed starts a page, and
// every page holds 57 lines of 80 columns in a fixed-pitch font. Each job is
// kept as a PDF in Printouts/ of the working directory and goes to the
// system's default printer when there is one.
#include <QDateTime>
#include <QFile>
#include <QFontMetricsF>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrinterInfo>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>

#include "platform/internal.h"

namespace pm {

namespace {

// kColumns only sizes the font in Render; Pages splits by line count alone.
constexpr int kColumns = 80;
constexpr int kLinesPerPage = 57;

// Collects bytes into a line and files it on the last page at each "\n". The page change is put
// off until a line is there to go on the new page, so a closing form feed adds no blank sheet and
// several in a row count as one break. For example "A\n\fB" gives two pages of one line each.
std::vector<std::vector<std::string>> Pages(const std::string& bytes) {
    std::vector<std::vector<std::string>> pages(1);
    std::string line;
    bool lineOpen = false, breakPending = false;
    auto endLine = [&] {
        if (breakPending || pages.back().size() == kLinesPerPage) pages.emplace_back();
        breakPending = false;
        pages.back().push_back(line);
        line.clear();
        lineOpen = false;
    };
    for (char c : bytes) {
        if (c == '\n') {
            endLine();
        } else if (c == '\r') {
            continue;
        } else if (c == '\f') {
            if (lineOpen) endLine();
            breakPending = true;
        } else {
            line += c;
            lineOpen = true;
        }
    }
    // Keeps a last line that has no "\n" of its own.
    if (lineOpen) endLine();
    return pages;
}

// Draws the pages onto DEVICE, whose page the painter fills.
void Render(QPaintDevice* device, const std::function<void()>& newPage,
            const std::vector<std::vector<std::string>>& pages) {
    QPainter p(device);
    QRectF area(0, 0, device->width(), device->height());
    double margin = std::min(area.width(), area.height()) * 0.06;
    area.adjust(margin, margin, -margin, -margin);
    double lineHeight = area.height() / kLinesPerPage;
    QFont font(QStringLiteral("DejaVu Sans Mono"));
    font.setStyleHint(QFont::Monospace);
    font.setPixelSize(100);
    QFontMetricsF m(font, device);
    // Measured at 100 pixels, then scaled to the tighter of two limits: 80 characters across, or
    // one line in its 57th of the height. If M advances 60 in an area 2000 wide, the width limit
    // is 2000 / 4800 = 0.416, which gives 41 pixels; the cast rounds down so the text still fits.
    double scale = std::min(area.width() / (m.horizontalAdvance(QLatin1Char('M')) * kColumns), lineHeight / m.height());
    font.setPixelSize(std::max(1, static_cast<int>(100 * scale)));
    p.setFont(font);
    QFontMetricsF fm(font, device);
    for (size_t i = 0; i < pages.size(); ++i) {
        // The device starts with its first page open, so only later pages ask for one.
        if (i > 0) newPage();
        for (size_t l = 0; l < pages[i].size(); ++l) {
            // drawText takes the baseline, hence the ascent added to the top of the line's slot.
            double baseline = area.top() + lineHeight * static_cast<double>(l) + fm.ascent();
            // Latin-1 maps each byte to one character, which keeps columns aligned.
            p.drawText(QPointF(area.left(), baseline), QString::fromLatin1(pages[i][l].c_str()));
        }
    }
}

// One title for the whole process; it stays for later jobs until it is set again.
std::string& JobTitle() {
    static std::string title;
    return title;
}

QString Title() {
    return JobTitle().empty() ? QStringLiteral("Pennant printout") : QString::fromLocal8Bit(JobTitle().c_str());
}

// Draws a job onto DEVICE; NEWPAGE starts its next page.
using JobRender = std::function<void(QPaintDevice* device, const std::function<void()>& newPage)>;

bool SavePdf(const JobRender& render) {
    ::mkdir("Printouts", 0700);
    // A "/" would name a folder.
    QString base = Title();
    base.replace(QLatin1Char('/'), QLatin1Char('-'));
    base += QLatin1Char(' ') + QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH-mm-ss"));
    for (int attempt = 1; attempt <= 1000; ++attempt) {
        QString name = QStringLiteral("Printouts/") + base +
                       (attempt == 1 ? QString() : QStringLiteral(" (%1)").arg(attempt)) + QStringLiteral(".pdf");
        // O_EXCL tests and claims the name in one step, so an existing printout is never
        // overwritten. A taken name moves on to the next number; any other error, such as a
        // missing folder, ends the attempt.
        int fd = ::open(name.toLocal8Bit().constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd < 0) {
            if (errno == EEXIST) continue;
            return false;
        }
        QFile file;
        if (!file.open(fd, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle)) {
            ::close(fd);
            return false;
        }
        {
            // The writer points at file, so this scope destroys it before the file is closed.
            QPdfWriter writer(&file);
            writer.setPageSize(QPageSize(QPageSize::A4));
            writer.setResolution(300);
            writer.setTitle(Title());
            render(&writer, [&] { writer.newPage(); });
        }
        file.close();
        return true;
    }
    return false;
}

void PrintOnSystemPrinter(const JobRender& render) {
    QPrinterInfo info = QPrinterInfo::defaultPrinter();
    if (info.isNull()) return;
    QPrinter printer(info, QPrinter::HighResolution);
    printer.setDocName(Title());
    render(&printer, [&] { printer.newPage(); });
}

// Runs render once for the PDF and possibly again for the printer, so render must be repeatable.
// The result tells of the PDF alone, and the printer is tried even when that failed.
bool PrintJob(const JobRender& render) {
    EnsureApplication();
    const bool saved = SavePdf(render);
    if (!G().inspector || G().inspector->SystemPrinting()) PrintOnSystemPrinter(render);
    return saved;
}

}  // namespace

void FinishPrintJob(const std::string& bytes) {
    // Pages returns one empty page for no bytes, which would otherwise print as a blank sheet.
    if (bytes.empty()) return;
    auto pages = Pages(bytes);
    // Capturing pages by reference works because PrintJob finishes all rendering before it
    // returns.
    PrintJob([&pages](QPaintDevice* device, const std::function<void()>& newPage) { Render(device, newPage, pages); });
}

// A picture on a page of its own, in the margins the text pages keep.
bool PrintPage(const std::function<void(QPainter&, const QRectF&)>& draw) {
    return PrintJob([&draw](QPaintDevice* device, const std::function<void()>&) {
        QPainter p(device);
        QRectF area(0, 0, device->width(), device->height());
        double margin = std::min(area.width(), area.height()) * 0.06;
        area.adjust(margin, margin, -margin, -margin);
        draw(p, area);
    });
}

}  // namespace pm

// Null is stored as an empty title, since a std::string cannot be assigned from a null pointer.
void PmSetPrintJobTitle(PCSZ title) { pm::JobTitle() = title != nullptr ? title : ""; }
