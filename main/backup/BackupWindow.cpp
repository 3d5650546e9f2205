/*
 * Backs up the examinee database to a chosen file or restores it from one, and ends the program
 * once either succeeds. Three hidden labels hold the load date (twice) and the current time; a
 * one-second timer keeps the time current, and the proposed backup name is built from them. The
 * two choose buttons fill the path boxes through the shared m_dialogFileName. Backup and restore
 * read those boxes, ask for confirmation, close every database connection and copy. setCopying
 * brackets each copy: the buttons are disabled, the wait cursor is shown and closing is refused
 * until it ends. With the examinees on a server, backup runs pg_dump and restore is refused.
 */
#include "backup/BackupWindow.h"

#include "backup/Backup.h"
#include "backup/BackupWindowTexts.h"
#include "backup/CopyBackupFile.h"
#include "backup/ProgramEnd.h"
#include "backup/ServerDump.h"
#include "calendar/Clock.h"
#include "common/Dialogs.h"
#include "data/AppInfo.h"
#include "data/AppPaths.h"
#include "data/Database.h"
#include "ui/FixedWindow.h"
#include "ui/Fonts.h"
#include "ui/Style.h"
#include "ui/Twips.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

namespace {

namespace Text = BackupWindowTexts;

// The window's size in twips, like every geometry in this file; Twips converts it to pixels.
constexpr int kWidthTw = 6900;
constexpr int kHeightTw = 2940;

} // namespace

BackupWindow::BackupWindow(QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint)
{
    SetUpFixedWindow(this, "Frmbackup", Text::title, kWidthTw, kHeightTw, QColor(81, 128, 91));

    Label1 = new QLabel(this);
    Label2 = new QLabel(this);
    Label3 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label2->setObjectName(QStringLiteral("Label2"));
    Label3->setObjectName(QStringLiteral("Label3"));
    // The labels only carry text for proposedName and are never shown.
    for (QLabel *holder : { Label1, Label2, Label3 })
        holder->hide();

    VisualButtonEx2 = makeButton("VisualButtonEx2", Text::backup, QRect(5235, 360, 1425, 495));
    Text1 = makePathBox("Text1", QRect(915, 390, 4170, 435));
    b1 = makeButton("b1", Text::choose, QRect(240, 360, 540, 495));
    VisualButtonEx3 = makeButton("VisualButtonEx3", Text::restore, QRect(5235, 1125, 1425, 495));
    Text2 = makePathBox("Text2", QRect(915, 1155, 4170, 435));
    b2 = makeButton("b2", Text::choose, QRect(240, 1125, 540, 495));
    Command1 = makeButton("Command1", Text::exit, QRect(2880, 1995, 1140, 540));
    Command1->setFont(Fonts::nazanin(12, true));
    Text1->setAccessibleName(Text::backupPathName);
    Text2->setAccessibleName(Text::restorePathName);
    b1->setAccessibleName(Text::chooseBackupName);
    b2->setAccessibleName(Text::chooseRestoreName);

    connect(b1, &QPushButton::clicked, this, &BackupWindow::chooseBackupFile);
    connect(b2, &QPushButton::clicked, this, &BackupWindow::chooseRestoreFile);
    connect(VisualButtonEx2, &QPushButton::clicked, this, &BackupWindow::backup);
    connect(VisualButtonEx3, &QPushButton::clicked, this, &BackupWindow::restore);
    // Exit ends the program directly, not by way of another window.
    connect(Command1, &QPushButton::clicked, this, [] { ProgramEnd::now(); });

    // Load: placement, then the holders; the clock keeps the time current.
    move(Twips::px(2340), Twips::px(765));
    // Run once before the timer starts, so the time holder is filled at once. Without it, a name
    // proposed in the first second would have an empty time.
    clockTick();
    // The date is set only here. Label3 copies it and proposedName reads Label3, so a session that
    // passes midnight keeps the load date while the time moves on.
    Label1->setText(Backup::dateText(Clock::now()));
    Label3->setText(Label1->text());
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    connect(Timer1, &QTimer::timeout, this, &BackupWindow::clockTick);
    Timer1->start(1000);
}

// Creates a child button from a twips rectangle, in the window's shared font and pink style.
QPushButton *BackupWindow::makeButton(const char *name, const QString &caption, const QRect &twips)
{
    auto *button = new QPushButton(caption, this);
    button->setObjectName(QLatin1String(name));
    button->setGeometry(Twips::rect(twips));
    button->setFont(Fonts::arial(10, true));
    button->setStyleSheet(Style::pinkButtons(5));
    return button;
}

QLineEdit *BackupWindow::makePathBox(const char *name, const QRect &twips)
{
    auto *box = new QLineEdit(this);
    box->setObjectName(QLatin1String(name));
    box->setGeometry(Twips::rect(twips));
    // Paths read left to right, whatever the window's direction.
    box->setLayoutDirection(Qt::LeftToRight);
    return box;
}

QString BackupWindow::proposedName() const
{
    // Date from Label3 and time from Label2, so the name reflects the time as the clock last set
    // it, at most a second old.
    return Backup::proposedName(Label3->text(), Label2->text());
}

void BackupWindow::clockTick()
{
    Label2->setText(Backup::timeText(Clock::now().time()));
}

void BackupWindow::chooseBackupFile()
{
    // Creates the backup folder if needed, so the dialog can open inside it even on first use. An
    // existing folder is left as it is.
    QDir().mkpath(AppPaths::backupDir());
    // The proposed name is stored before the dialog opens, so it is still there to fall back on
    // after a cancel.
    m_dialogFileName = proposedName();
    const QString chosen
        = Dialogs::saveFile(this, QString(), QDir(AppPaths::backupDir()).filePath(m_dialogFileName), Text::filter);
    // A cancelled dialog still carries the proposed name, without folder.
    if (!chosen.isEmpty())
        m_dialogFileName = chosen;
    if (!m_dialogFileName.isEmpty())
        Text1->setText(m_dialogFileName);
}

void BackupWindow::chooseRestoreFile()
{
    QDir().mkpath(AppPaths::backupDir());
    // The dialog starts in the backup folder; the filter shows only .mdbB files.
    const QString chosen = Dialogs::openFile(this, QString(), AppPaths::backupDir(), Text::filter);
    // After a cancel the name left from the dialog's last use.
    if (!chosen.isEmpty())
        m_dialogFileName = chosen;
    if (!m_dialogFileName.isEmpty())
        Text2->setText(m_dialogFileName);
}

void BackupWindow::backup()
{
    // The copy lets the interface process events between chunks, so this slot can be reached again
    // while a copy runs; the second call is ignored.
    if (m_copying)
        return;
    // Read from the box, so a typed path works the same as a chosen one.
    const QString destination = Text1->text();
    if (destination.isEmpty()) {
        Dialogs::message(this, Text::error, Text::backupPathEmpty, QMessageBox::Ok, Dialogs::Icon::Warning);
        return;
    }
    // Asked about the file that would be replaced, also when the path was typed.
    if (QFileInfo::exists(destination)
        && Dialogs::message(this, AppInfo::title(), Text::replaceQuestion, QMessageBox::Yes | QMessageBox::No)
            != QMessageBox::Yes) {
        Dialogs::message(this, AppInfo::title(), Text::backupNotDone, QMessageBox::Ok, Dialogs::Icon::Information);
        return;
    }
    // A server database is backed up with pg_dump, not by copying a file.
    if (const std::optional<ServerAddress> server = Database::server())
        return backupServer(*server, destination);
    // Set before the connections close, so nothing can start a second copy in between.
    setCopying(true);
    // The copy must see the whole database, not one with open connections.
    Database::closeAll();
    // On failure CopyBackupFile has already shown the reason, so the window just stays open.
    const bool copied = CopyBackupFile(AppPaths::examineeDatabase(), destination, this);
    // Cleared before any message box, so the buttons work again while it is read.
    setCopying(false);
    if (!copied)
        return;
    Dialogs::message(this, AppInfo::title(), Text::backupDone);
    // The disk writes the copy while the message is read; the program only
    // ends once it has, and stays for another try if the disk failed it.
    if (!WaitForBackupOnDisk(destination, this))
        return;
    ProgramEnd::now();
}

// The seats keep working meanwhile: pg_dump reads one consistent snapshot.
void BackupWindow::backupServer(const ServerAddress &server, const QString &destination)
{
    // An empty path means pg_dump was not found. The user is told that backups are made on the
    // server.
    const QString pgDump = ServerDump::program();
    if (pgDump.isEmpty()) {
        Dialogs::message(this, AppInfo::title(), Text::backupsOnServer, QMessageBox::Ok, Dialogs::Icon::Information);
        return;
    }
    setCopying(true);
    QString error;
    // On failure, error holds the reason that is shown next.
    const bool dumped = ServerDump::dump(pgDump, server, destination, &error);
    setCopying(false);
    if (!dumped) {
        Dialogs::message(this, Text::error, error, QMessageBox::Ok, Dialogs::Icon::Warning);
        return;
    }
    Dialogs::message(this, AppInfo::title(), Text::backupDone);
    ProgramEnd::now();
}

// Restores the database from the file in Text2 after a confirmation. Each outcome of
// restoreDatabase gets its own message, and only success ends the program.
void BackupWindow::restore()
{
    if (m_copying)
        return;
    const QString source = Text2->text();
    if (source.isEmpty()) {
        Dialogs::message(this, Text::error, Text::restorePathEmpty, QMessageBox::Ok, Dialogs::Icon::Warning);
        return;
    }
    // A server's tables are restored on the server, by its administrator.
    if (Database::isServer()) {
        Dialogs::message(this, Text::error, Text::restoreOnServer, QMessageBox::Ok, Dialogs::Icon::Warning);
        return;
    }
    // Any answer but Yes, including closing the box, counts as a refusal.
    if (Dialogs::message(this, AppInfo::title(), Text::restoreQuestion, QMessageBox::Yes | QMessageBox::No)
        != QMessageBox::Yes) {
        Dialogs::message(this, AppInfo::title(), Text::restoreNotDone);
        return;
    }
    setCopying(true);
    // restoreDatabase requires every connection to be closed before it replaces the file.
    Database::closeAll();
    QString error;
    const Backup::RestoreResult result = Backup::restoreDatabase(source, &error);
    setCopying(false);
    switch (result) {
    // The check rejected the file and nothing was touched. The general message comes first, then
    // the check's own finding on the next line.
    case Backup::RestoreResult::Refused:
        Dialogs::message(this, Text::error, Text::notABackup + QStringLiteral("\r\n") + error, QMessageBox::Ok,
            Dialogs::Icon::Warning);
        return;
    // A copy failed and the database is as it was, so the user may try again.
    case Backup::RestoreResult::CopyFailed:
        ShowCopyFailure(this, error);
        return;
    case Backup::RestoreResult::Restored:
        break;
    }
    Dialogs::message(this, AppInfo::title(), Text::restoreDone);
    ProgramEnd::now();
}

// Each call with true in this file is followed by one with false on the same path. This keeps the
// override cursor's set and restore calls paired.
void BackupWindow::setCopying(bool on)
{
    m_copying = on;
    for (QPushButton *button : { b1, b2, VisualButtonEx2, VisualButtonEx3, Command1 })
        button->setEnabled(!on);
    if (on)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}

void BackupWindow::closeEvent(QCloseEvent *event)
{
    // A copy in progress is finished first; the window stays until then.
    if (m_copying) {
        // Ignoring the event keeps the window open until the copy ends.
        event->ignore();
        return;
    }
    event->accept();
    // Closing the window is another way out, and it too ends the program.
    ProgramEnd::now();
}
