/*
 * Edits the test materials held in m_draft through two tabs: items, where an OptionCanvas shows an
 * item's picture, option rectangles and key, and a norms grid of raw scores by twelve columns.
 * Every edit goes into m_draft at once. Each grid change runs PackCheck::checkNorms, which shades
 * the faulty cells and lists the faults below. Saving, installing or going back to the bundled set
 * checks the whole pack first through acceptable(). After an install, load() reloads the draft
 * from the content now in use. m_filling marks grid changes made by the code itself, so that
 * cellChanged does not write them back into the draft.
 */
#include "test/contentwindow/ContentWindow.h"

#include "common/Dialogs.h"
#include "data/AppPaths.h"
#include "test/content/ContentInUse.h"
#include "test/content/NormsTable.h"
#include "test/content/PackCheck.h"
#include "test/content/PackInstall.h"
#include "test/contentwindow/ContentWindowTexts.h"
#include "test/contentwindow/OptionCanvas.h"
#include "ui/CommonTexts.h"
#include "ui/FixedWindow.h"
#include "ui/Fonts.h"
#include "ui/Twips.h"

#include <QApplication>
#include <QClipboard>
#include <QDateTime>
#include <QFile>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>

namespace T = ContentWindowTexts;

namespace {

// One grid row per raw score from LowestRaw to HighestRaw inclusive, hence the + 1.
constexpr int kRows = PackCheck::HighestRaw - PackCheck::LowestRaw + 1;
// Six IQ columns, then six percentile columns, for ages 5 to 10 each (see the header loop in the
// constructor).
constexpr int kColumns = 12;
// The same two shades mark cells in the grid and lines in the fault list, so a list line can be
// matched to its cells by colour.
const QColor kErrorCell(240, 150, 140);
const QColor kWarningCell(250, 225, 130);

void error(QWidget *owner, const QString &text)
{
    Dialogs::message(owner, CommonTexts::errorTitle, text, QMessageBox::Ok, Dialogs::Icon::Warning);
}

void inform(QWidget *owner, const QString &text)
{
    Dialogs::message(owner, T::title, text, QMessageBox::Ok, Dialogs::Icon::Information);
}

// Keeps the order of faults, so dialog lines follow the checker's order.
QStringList faultLines(const QVector<PackFault> &faults, PackFault::Severity severity)
{
    QStringList lines;
    for (const PackFault &f : faults) {
        if (f.severity == severity)
            lines.append(f.text);
    }
    return lines;
}

} // namespace

ContentWindow::ContentWindow(QWidget *parent)
    : QWidget(parent, Qt::Window)
{
    // The window's size and every geometry below are given in twips and turned into pixels through
    // Twips.
    SetUpFixedWindow(this, "ContentWindow", T::title, 14400, 11550);
    const QFont font = Fonts::nazanin(11, true);
    setFont(font);

    LblInUse = new QLabel(this);
    LblInUse->setObjectName(QStringLiteral("LblInUse"));
    LblInUse->setGeometry(Twips::rect(240, 120, 13920, 390));
    LblInUse->setFont(Fonts::nazanin(12, true));

    Tabs = new QTabWidget(this);
    Tabs->setObjectName(QStringLiteral("Tabs"));
    Tabs->setGeometry(Twips::rect(240, 570, 13920, 7500));

    // Each helper sets the object name and a twip rectangle; labels also wrap and align right-top
    // for their multi-line texts.
    auto button = [](QWidget *parent, const char *name, const QString &caption, const QRect &twips) {
        auto *b = new QPushButton(caption, parent);
        b->setObjectName(QString::fromLatin1(name));
        b->setGeometry(Twips::rect(twips));
        return b;
    };
    auto label = [](QWidget *parent, const char *name, const QRect &twips) {
        auto *l = new QLabel(parent);
        l->setObjectName(QString::fromLatin1(name));
        l->setGeometry(Twips::rect(twips));
        l->setWordWrap(true);
        l->setAlignment(Qt::AlignRight | Qt::AlignTop);
        return l;
    };

    // Items: the picture at the test window's size, its controls beside it.
    auto *items = new QWidget;
    Canvas = new OptionCanvas(items);
    Canvas->move(Twips::px(120), Twips::px(120));
    auto *itemCaption = label(items, "LblItem", QRect(12300, 120, 1200, 420));
    itemCaption->setText(T::item);
    SpinItem = new QSpinBox(items);
    SpinItem->setObjectName(QStringLiteral("SpinItem"));
    // Item numbers are 1-based everywhere: the spin value goes straight to m_draft as the item.
    SpinItem->setRange(1, ContentDraft::ItemCount);
    SpinItem->setGeometry(Twips::rect(10020, 120, 2160, 420));
    CmdPicture = button(items, "CmdPicture", T::pickPicture, QRect(10020, 660, 3480, 480));
    CmdKey = button(items, "CmdKey", T::chooseKey, QRect(10020, 1230, 3480, 480));
    CmdKey->setCheckable(true);
    LblKey = label(items, "LblKey", QRect(10020, 1830, 3480, 390));
    LblSharp = label(items, "LblSharp", QRect(10020, 2250, 3480, 390));
    LblOption = label(items, "LblOption", QRect(10020, 2700, 3480, 780));
    auto *help = label(items, "LblHelp", QRect(10020, 3540, 3480, 2700));
    help->setFont(Fonts::nazanin(10));
    help->setText(T::itemHelp);
    Tabs->addTab(items, T::itemsTab);

    // Norms: raw scores 5..36 down, IQ then percentile by age across.
    auto *norms = new QWidget;
    GridNorms = new QTableWidget(kRows, kColumns, norms);
    GridNorms->setObjectName(QStringLiteral("GridNorms"));
    GridNorms->setGeometry(Twips::rect(120, 120, 13620, 6000));
    GridNorms->setLayoutDirection(Qt::RightToLeft);
    QStringList headers;
    // Example: c = 2 gives the IQ column for age 7; c = 7 gives the percentile column for age 5 +
    // 7 % 6 = 6.
    for (int c = 0; c < kColumns; ++c)
        headers.append((c < 6 ? T::iqColumn : T::percentileColumn).arg(5 + c % 6));
    GridNorms->setHorizontalHeaderLabels(headers);
    QStringList raws;
    for (int raw = PackCheck::LowestRaw; raw <= PackCheck::HighestRaw; ++raw)
        raws.append(QString::number(raw));
    GridNorms->setVerticalHeaderLabels(raws);
    GridNorms->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    GridNorms->horizontalHeader()->setFont(Fonts::nazanin(9, true));
    GridNorms->verticalHeader()->setDefaultSectionSize(24);
    // Lets the Paste key reach pasteCells, which spreads a block over many cells, instead of the
    // table's own editing.
    GridNorms->installEventFilter(this);
    CmdPaste = button(norms, "CmdPaste", T::paste, QRect(10260, 6300, 3480, 480));
    CmdImportCsv = button(norms, "CmdImportCsv", T::importCsv, QRect(7800, 6300, 2280, 480));
    Tabs->addTab(norms, T::normsTab);

    ListFaults = new QListWidget(this);
    ListFaults->setObjectName(QStringLiteral("ListFaults"));
    ListFaults->setGeometry(Twips::rect(240, 8160, 13920, 2520));
    ListFaults->setLayoutDirection(Qt::RightToLeft);
    ListFaults->setFont(Fonts::nazanin(10));

    CmdSavePack = button(this, "CmdSavePack", T::savePack, QRect(11160, 10830, 3000, 525));
    CmdInstallPack = button(this, "CmdInstallPack", T::installPack, QRect(9000, 10830, 2040, 525));
    CmdBundled = button(this, "CmdBundled", T::bundled, QRect(5160, 10830, 3720, 525));
    CmdClose = button(this, "CmdClose", T::close, QRect(240, 10830, 1500, 525));

    connect(SpinItem, &QSpinBox::valueChanged, this, &ContentWindow::showItem);
    connect(CmdPicture, &QPushButton::clicked, this, &ContentWindow::pickPicture);
    // While the button is checked the canvas waits for an option to be picked as the key, and
    // reports it with keyChosen.
    connect(CmdKey, &QPushButton::toggled, Canvas, &OptionCanvas::setChoosingKey);
    connect(Canvas, &OptionCanvas::optionsChanged, this, &ContentWindow::optionsEdited);
    connect(Canvas, &OptionCanvas::selectionChanged, this, &ContentWindow::describeSelection);
    // Unchecking the button also turns the canvas's key mode off through the toggled connection.
    connect(Canvas, &OptionCanvas::keyChosen, this, [this](int option) {
        m_draft.setKey(currentItem(), option);
        CmdKey->setChecked(false);
        LblKey->setText(T::key.arg(option));
    });
    // cellChanged also fires when the code fills or shades cells; gridEdited and checkNorms use
    // m_filling to tell the two apart.
    connect(GridNorms, &QTableWidget::cellChanged, this, &ContentWindow::gridEdited);
    connect(CmdPaste, &QPushButton::clicked, this, [this] { pasteCells(QApplication::clipboard()->text()); });
    connect(CmdImportCsv, &QPushButton::clicked, this, &ContentWindow::importCsv);
    connect(CmdSavePack, &QPushButton::clicked, this, &ContentWindow::savePack);
    connect(CmdInstallPack, &QPushButton::clicked, this, &ContentWindow::installPack);
    connect(CmdBundled, &QPushButton::clicked, this, &ContentWindow::useBundled);
    connect(CmdClose, &QPushButton::clicked, this, &QWidget::close);
}

bool ContentWindow::load(QString *error)
{
    // Loaded into a local draft first, so a failed load leaves m_draft and the display as they
    // were.
    ContentDraft draft;
    if (!draft.load(ContentInUse::current().dir, error))
        return false;
    m_draft = draft;
    showInUse();
    showItem(SpinItem->value());
    fillGrid(m_draft.norms());
    return true;
}

void ContentWindow::showInUse()
{
    const ContentInUse use = ContentInUse::current();
    // A pack shows its name, version and fingerprint; otherwise the bundled-set text.
    LblInUse->setText(use.pack ? T::inUsePack.arg(use.name, use.version, use.fingerprint) : T::inUseBundled);
}

int ContentWindow::currentItem() const
{
    return SpinItem->value();
}

void ContentWindow::showItem(int item)
{
    // Setting the spin emits valueChanged, which calls showItem again with a matching value, so
    // the item is drawn once, on that second call.
    if (SpinItem->value() != item) {
        SpinItem->setValue(item); // shows it through valueChanged
        return;
    }
    Canvas->setItem(m_draft.picture(item), m_draft.options(item), m_draft.key(item));
    LblKey->setText(T::key.arg(m_draft.key(item)));
    LblSharp->setText(m_draft.hasSharpCopy(item) ? T::sharpCopy : T::noSharpCopy);
    describeSelection();
}

void ContentWindow::optionsEdited()
{
    // Canvas edits go into the draft at once; the selection text is refreshed because the selected
    // rectangle may have moved or changed size.
    m_draft.setOptions(currentItem(), Canvas->options());
    describeSelection();
}

void ContentWindow::describeSelection()
{
    const int k = Canvas->selected();
    // A negative index means no option is selected.
    if (k < 0) {
        LblOption->clear();
        return;
    }
    const QRect r = Canvas->optionRect(k);
    // The option is shown 1-based, with its rectangle in the canvas's pixel units.
    LblOption->setText(T::optionPlace.arg(k + 1).arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height()));
}

void ContentWindow::pickPicture()
{
    const QString path = Dialogs::openFile(this, T::pickPicture, QString(), T::pictureFilter);
    // An empty path means the dialog was cancelled.
    if (path.isEmpty())
        return;
    const QImage source(path);
    // An unreadable file is reported and the draft's picture is left unchanged.
    if (source.isNull()) {
        error(this, T::pictureUnreadable.arg(path));
        return;
    }
    m_draft.setPicture(currentItem(), source);
    showItem(currentItem());
}

// ---- norms ------------------------------------------------------------------

void ContentWindow::fillGrid(const QVector<QStringList> &table)
{
    // Set so that each setItem below does not echo into gridEdited and rewrite the draft cell by
    // cell.
    m_filling = true;
    GridNorms->clearContents();
    // Row 0 of the table is the header and is skipped. Column 0 holds the raw score and columns
    // 1..12 the grid's columns.
    for (int r = 1; r < table.size(); ++r) {
        bool ok = false;
        const int raw = table[r].value(0).toInt(&ok);
        // Rows whose first cell is not a raw score in range are dropped. Raw scores missing from
        // the table stay blank because the grid was cleared.
        if (!ok || raw < PackCheck::LowestRaw || raw > PackCheck::HighestRaw)
            continue;
        for (int c = 0; c < kColumns; ++c) {
            // value() gives an empty string for a short row, so missing cells come out blank.
            // Example: a row "7,95" sets the first cell of grid row 7 - LowestRaw and leaves the
            // other eleven empty.
            auto *cell = new QTableWidgetItem(table[r].value(c + 1));
            cell->setTextAlignment(Qt::AlignCenter);
            GridNorms->setItem(raw - PackCheck::LowestRaw, c, cell);
        }
    }
    m_filling = false;
    checkNorms();
}

QVector<QStringList> ContentWindow::gridTable() const
{
    // Starts from NormsTable::blank(), which supplies the header row and the raw-score column, and
    // relies on it having kRows + 1 rows of kColumns + 1 cells.
    QVector<QStringList> table = NormsTable::blank();
    for (int r = 0; r < kRows; ++r) {
        for (int c = 0; c < kColumns; ++c) {
            const QTableWidgetItem *cell = GridNorms->item(r, c);
            // Cells never created read as empty. Text is trimmed, so stray spaces from typing or
            // pasting do not reach the draft or the checks.
            table[r + 1][c + 1] = cell ? cell->text().trimmed() : QString();
        }
    }
    return table;
}

void ContentWindow::gridEdited()
{
    // Ignores the changes made by fillGrid and checkNorms themselves.
    if (m_filling)
        return;
    m_draft.setNorms(gridTable());
    checkNorms();
}

void ContentWindow::checkNorms()
{
    const QVector<PackFault> faults = PackCheck::checkNorms(gridTable());
    // Setting backgrounds and tooltips also emits cellChanged, so the same guard applies.
    m_filling = true;
    for (int r = 0; r < kRows; ++r) {
        for (int c = 0; c < kColumns; ++c) {
            QTableWidgetItem *cell = GridNorms->item(r, c);
            // Every cell is created here, so the marking loop below can call item() without a null
            // check. Old marks are cleared before new ones are set.
            if (!cell) {
                cell = new QTableWidgetItem;
                cell->setTextAlignment(Qt::AlignCenter);
                GridNorms->setItem(r, c, cell);
            }
            cell->setBackground(QBrush());
            cell->setToolTip(QString());
        }
    }
    // Errors are marked after warnings, so a cell with both shows the error.
    for (const PackFault::Severity severity : { PackFault::Severity::Warning, PackFault::Severity::Error }) {
        for (const PackFault &f : faults) {
            // Faults about raw scores outside the grid, such as stray rows in a file, cannot be
            // marked and show only in the list.
            if (f.severity != severity || f.rawScore < PackCheck::LowestRaw || f.rawScore > PackCheck::HighestRaw)
                continue;
            const int row = f.rawScore - PackCheck::LowestRaw;
            // A fault of a whole row (a missing raw score) marks each of its cells.
            for (int c = f.column > 0 ? f.column - 1 : 0; c < (f.column > 0 ? f.column : kColumns); ++c) {
                QTableWidgetItem *cell = GridNorms->item(row, c);
                cell->setBackground(f.isError() ? kErrorCell : kWarningCell);
                cell->setToolTip(f.text);
            }
        }
    }
    m_filling = false;
    showFaults(faults);
}

void ContentWindow::pasteCells(const QString &text)
{
    QVector<QStringList> table = gridTable();
    // With no current cell, currentRow and currentColumn are -1, so the paste starts at the
    // top-left cell.
    const int row = qMax(0, GridNorms->currentRow());
    const int column = qMax(0, GridNorms->currentColumn());
    // A result of zero means nothing was placed; the grid and the draft stay as they are.
    if (NormsTable::paste(&table, row, column, text) == 0)
        return;
    m_draft.setNorms(table);
    // Refilling also reruns checkNorms, so the pasted cells are shaded at once.
    fillGrid(table);
}

void ContentWindow::importCsv()
{
    const QString path = Dialogs::openFile(this, T::importCsv, QString(), T::csvFilter);
    if (path.isEmpty())
        return;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        error(this, T::fileUnreadable.arg(path));
        return;
    }
    QVector<QStringList> table = PackCheck::parseTable(QString::fromUtf8(f.readAll()));
    // The file's own faults (header, rows that are not raw scores) before
    // the grid shows what could be placed.
    const QVector<PackFault> fileFaults = PackCheck::checkNorms(table);
    // fillGrid always skips row 0. A file without a "Code" header gets the blank header row put in
    // front, so its first raw-score row is kept. Example: a file starting with "5,80,..." would
    // otherwise lose raw score 5.
    if (!table.isEmpty() && table.first().value(0) != QLatin1String("Code"))
        table.prepend(NormsTable::blank().first());
    fillGrid(table);
    m_draft.setNorms(gridTable());
    QVector<PackFault> fileOnly;
    for (const PackFault &f : fileFaults) {
        // Only faults about rows outside the grid's range are kept; the grid's own faults are
        // taken again below from what was actually placed.
        if (f.rawScore < PackCheck::LowestRaw || f.rawScore > PackCheck::HighestRaw)
            fileOnly.append(f);
    }
    // If there are none, the list keeps what fillGrid's checkNorms already showed.
    if (!fileOnly.isEmpty())
        showFaults(fileOnly + PackCheck::checkNorms(gridTable()));
}

bool ContentWindow::eventFilter(QObject *watched, QEvent *event)
{
    // Only Paste key presses on the grid are taken. Returning true stops the table from handling
    // them too.
    if (watched == GridNorms && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent *>(event)->matches(QKeySequence::Paste)) {
        pasteCells(QApplication::clipboard()->text());
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void ContentWindow::showFaults(const QVector<PackFault> &faults)
{
    ListFaults->clear();
    // An empty list would look like a check that never ran, so a single line says no faults were
    // found.
    if (faults.isEmpty())
        ListFaults->addItem(T::noFaults);
    for (const PackFault &f : faults) {
        auto *line = new QListWidgetItem(PackCheck::describe(f), ListFaults);
        line->setBackground(f.isError() ? kErrorCell : kWarningCell);
    }
}

// ---- packs ------------------------------------------------------------------

bool ContentWindow::acceptable(const ContentPack &pack)
{
    // The full pack check runs under a wait cursor, which is restored before any dialog opens.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const QVector<PackFault> faults = PackCheck::check(pack);
    QApplication::restoreOverrideCursor();
    showFaults(faults);
    // Any error refuses the pack and lists every error line in the dialog.
    if (PackCheck::hasErrors(faults)) {
        error(this, T::packErrors.arg(faultLines(faults, PackFault::Severity::Error).join(QLatin1Char('\n'))));
        return false;
    }
    const QStringList warnings = faultLines(faults, PackFault::Severity::Warning);
    // Warnings alone need a Yes to go on, and No is the default button. With no faults the pack is
    // accepted without a question.
    return warnings.isEmpty()
        || Dialogs::message(this, T::title, T::packWarnings.arg(warnings.join(QLatin1Char('\n'))),
               QMessageBox::Yes | QMessageBox::No, Dialogs::Icon::Question, QMessageBox::No)
        == QMessageBox::Yes;
}

void ContentWindow::savePack()
{
    // A reference into the draft: the name, version and manifest set below stay in m_draft even if
    // the check refuses the pack or the save is cancelled.
    ContentPack &pack = m_draft.pack();
    bool ok = false;
    const QString name = Dialogs::input(this, T::title, T::packName, pack.name(), &ok).trimmed();
    // Cancelling either input or leaving it blank ends the save before anything changes.
    if (!ok || name.isEmpty())
        return;
    const QString version = Dialogs::input(this, T::title, T::packVersion, pack.contentVersion(), &ok).trimmed();
    if (!ok || version.isEmpty())
        return;
    QJsonObject m = pack.manifest();
    m.insert(QStringLiteral("name"), name);
    m.insert(QStringLiteral("contentVersion"), version);
    // The creation time is written in UTC, ISO format, when the manifest is built, before the pack
    // is checked.
    m.insert(QStringLiteral("created"), QDateTime::currentDateTimeUtc().toString(Qt::ISODate));
    pack.setManifest(m);
    if (!acceptable(pack))
        return;
    // The suggested file name is the pack name with ContentPack::Suffix added.
    const QString path = Dialogs::saveFile(this, T::savePack, name + QLatin1String(ContentPack::Suffix), T::packFilter);
    if (path.isEmpty())
        return;
    QString why;
    if (!pack.saveArchive(path, &why)) {
        error(this, T::failed.arg(why));
        return;
    }
    inform(this, T::saved.arg(path, pack.shortFingerprint()));
}

void ContentWindow::installPack()
{
    const QString path = Dialogs::openFile(this, T::installPack, QString(), T::packFilter);
    if (path.isEmpty())
        return;
    ContentPack pack;
    QString why;
    // A pack that cannot be read is reported with the reason from loadArchive; nothing is
    // installed.
    if (!pack.loadArchive(path, &why)) {
        error(this, T::failed.arg(why));
        return;
    }
    if (!acceptable(pack))
        return;
    PackInstall::Result result;
    // Installs into the data folder; result.safetyCopy names where the earlier data was kept, and
    // the message shows it.
    if (!PackInstall::install(pack, AppPaths::dataDir(), &result, &why)) {
        error(this, T::failed.arg(why));
        return;
    }
    // Reloads so that the in-use label, the items and the grid show the pack just installed.
    load(&why);
    inform(this, T::installed.arg(pack.shortFingerprint(), result.safetyCopy));
}

void ContentWindow::useBundled()
{
    // Going back to the bundled set needs a Yes, and No is the default button.
    if (Dialogs::message(
            this, T::title, T::askBundled, QMessageBox::Yes | QMessageBox::No, Dialogs::Icon::Question, QMessageBox::No)
        != QMessageBox::Yes)
        return;
    PackInstall::Result result;
    QString why;
    // Puts the bundled content from the application's content folder into use in the data folder,
    // keeping a safety copy as install does.
    if (!PackInstall::useBundled(AppPaths::contentDir(), AppPaths::dataDir(), &result, &why)) {
        error(this, T::failed.arg(why));
        return;
    }
    load(&why);
    inform(this, T::bundledBack.arg(result.safetyCopy));
}
