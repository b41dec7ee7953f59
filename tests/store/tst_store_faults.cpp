// SPDX-FileCopyrightText: The Huestrand developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "tst_store_faults.h"
#include "ChurnText.h"
#include "common/FileSizeLimit.h"
#include "common/TestFiles.h"

#include "store/RegFile.h"
#include "store/RegistryStore.h"

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QSysInfo>
#include <QtTest>

#include <csignal>
#include <limits>
#include <optional>
#include <thread>

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace huestrand;

namespace {

// Each case builds a damaged or hostile folder around a small registry export, runs one load or
// save through RegistryStore, and checks what is left on disk. The table in faults_data() names a
// fixture, an operation and the expected end state; faults() builds the fixture, runs the
// operation under an alarm, then compares outcome, file type, bytes and folder listing. Two
// further cases need their own timing: one races a save against a lock that is only just made, the
// other kills a helper process again and again in mid-save. init() gives every row a fresh folder,
// and cleanup() releases locks, processes and threads that an early return would leave behind.
const QString kPath = QStringLiteral("Software\\Velmora\\Huestrand\\");
const QByteArray kHeader = "Windows Registry Editor Version 5.00";
const QByteArray kSection = R"([HKEY_CURRENT_USER\Software\Velmora\Huestrand])";

// Builds the expected bytes by hand, with CRLF line ends. An empty last value yields the blank
// line that ends a section the store has written: kNew has it, while kOld does not, as kOld is
// only ever compared with itself.
QByteArray ours(const QList<QByteArray>& values) {
    QByteArray out = kHeader + "\r\n\r\n" + kSection + "\r\n";
    for (const QByteArray& v : values)
        out += v + "\r\n";
    return out;
}

// What is on disk before a case, and what the case's save makes of it: a few
// hundred bytes, so that the temporary file keeps it in its buffer until flushed.
const QByteArray kOld = ours({R"("IshColor"=dword:00000001)"});
// Pushes the new store over kDiskSpace: kOld is 115 bytes and fits in 256, while kNew comes to 459
// and does not.
const QString kSample(300, u'x');
// Compared byte for byte with what the store writes, so the order of the values and the final
// blank line matter. save() must write these same three values.
const QByteArray kNew = ours({R"("IshColor"=dword:00000002)", R"("IshFontName"="Courier New")",
                              R"("Sample"=")" + kSample.toLatin1() + '"', ""});
// Bigger than the lock file QLockFile writes, smaller than the new store.
constexpr rlim_t kDiskSpace = 256;
// The largest store that still loads: 16777216 bytes pass, one more is a read error.
constexpr qint64 kMaxRead = 16 * 1024 * 1024;

// The states that the switch in faults() builds. A new one needs both a case there and a row in
// faults_data().
enum class Fixture {
    FullDisk,
    EmptyLockOfKilledSave,
    EmptyLockJustCreated,
    EmptyLockHeld,
    LockOfDeadProcess,
    LockOfLiveProcess,
    LockOfReusedId,
    LeftoverTemporaries,
    FifoAsLock,
    LinkToDevZeroAsLock,
    FifoAsStaleLocksRemover,
    Fifo,
    LinkToDevZero,
    Directory,
    LargestReadable,
    TooLarge,
    LinkInWorldWritableFolder,
    LinkInFolderOfAnotherGroup,
    LinkInFolderOfAnotherUser,
    LinkOfAnotherUser,
    LinkInOwnGroupFolder,
    PlainFileInWorldWritableFolder,
    LinkPlantedAfterRead,
    Unchanged,
};
enum class Op { Load, Save };
// Tells which operation failed, not what kind of error was thrown: load() turns any RegistryError
// into ReadError, save() into WriteError.
enum class Outcome { Ok, ReadError, WriteError };

using testfiles::readAll;
using testfiles::writeAll;

// Hidden and System are both needed, since QDir leaves out FIFOs and other special files without
// the latter. Sorting is case-sensitive, so "Backup" comes before "backup", and the expected lists
// in faults_data() must follow that order.
QStringList filesIn(const QString& dir) {
    QStringList names =
        QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    names.sort();
    return names;
}

// As the settings layer loads and saves: every error raised is its box.
Outcome load(const QString& file) {
    RegistryStore reg(file);
    try {
        // A key that is not there counts as a successful load, so a fixture expected to fail must
        // make one of these calls throw.
        if (!reg.keyExists(kPath))
            return Outcome::Ok;
        reg.openKeyReadOnly(kPath);
        if (reg.valueExists(QStringLiteral("IshColor")))
            reg.readInteger(QStringLiteral("IshColor"));
        reg.closeKey();
    } catch (const RegistryError&) {
        return Outcome::ReadError;
    }
    return Outcome::Ok;
}

// Turns kOld into kNew. The file is written by closeKey(), so that call must stay inside the try
// block.
Outcome save(const QString& file) {
    RegistryStore reg(file);
    // Long enough to outlast the age at which an empty lock counts as dead, and far shorter than
    // the 60 second alarm in faults(), so that a lock nobody releases ends in an error and not in
    // a kill.
    reg.setLockTimeout(2000);
    try {
        reg.openKey(kPath, true);
        reg.writeInteger(QStringLiteral("IshColor"), 2);
        reg.writeString(QStringLiteral("IshFontName"), QStringLiteral("Courier New"));
        reg.writeString(QStringLiteral("Sample"), kSample);
        reg.closeKey();
    } catch (const RegistryError&) {
        return Outcome::WriteError;
    }
    return Outcome::Ok;
}

// Follows links, so a link to /dev/zero reports a character device and a link to a text file a
// regular file. Gives 0 when the path leads nowhere.
mode_t typeOf(const QString& path) {
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_mode & S_IFMT : 0;
}

// Moves access and modification time into the past. A link is aged itself, not its target.
bool setAge(const QString& path, int seconds) {
    struct timespec times[2];
    clock_gettime(CLOCK_REALTIME, &times[0]);
    times[0].tv_sec -= seconds;
    times[1] = times[0];
    return ::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, AT_SYMLINK_NOFOLLOW) ==
           0;
}

bool chmodPath(const QString& path, mode_t mode) {
    return ::chmod(QFile::encodeName(path).constData(), mode) == 0;
}

// A lock in the form QLockFile writes: process id, program, host.
QByteArray lockNaming(qint64 pid) {
    // QLockFile checks the process id only when the host is its own, and compares the running
    // program's name with the one in the lock. All three lines must therefore match for the id to
    // decide the case.
    return QByteArray::number(pid) + '\n' + QCoreApplication::applicationName().toUtf8() + '\n' +
           QSysInfo::machineHostName().toUtf8() + '\n';
}

// The child is reaped before its id is returned; an unreaped one would still count as existing. It
// leaves through _exit so that it runs none of the parent's exit handlers and flushes none of its
// buffers.
qint64 deadPid() {
    const pid_t child = fork();
    if (child == 0)
        _exit(0);
    int status = 0;
    waitpid(child, &status, 0);
    return child;
}

// A group other than the user's own that the user may give a folder to.
std::optional<gid_t> foreignGroup() {
    // Root may give a folder to any group, even one that does not exist, so a number other than
    // its own will do. Other users are limited to groups they belong to.
    if (geteuid() == 0)
        return getegid() + 4242;
    gid_t groups[64];
    // With more than 64 groups the call fails with -1, the loop does not run, and the case that
    // asked is skipped.
    const int n = getgroups(64, groups);
    for (int i = 0; i < n; ++i) {
        if (groups[i] != getegid())
            return groups[i];
    }
    return std::nullopt;
}

} // namespace

// Test data columns hold their values as QVariant, which needs these types registered. The macro
// must stand outside any namespace and before the first addColumn() that uses the type.
Q_DECLARE_METATYPE(Fixture)
Q_DECLARE_METATYPE(Op)
Q_DECLARE_METATYPE(Outcome)

void TestStoreFaults::initTestCase() {
    // Points the standard paths at test locations, away from the user's real settings.
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(tmp.isValid());
}

void TestStoreFaults::init() {
    // Runs before every data row, so each row has its own folder and sees nothing of the row
    // before it.
    base = tmp.filePath(QString::number(++caseNo));
    dir = base + QStringLiteral("/Velmora");
    file = dir + QStringLiteral("/Huestrand.reg");
    QVERIFY(QDir().mkpath(dir));
    // mkpath() follows the umask, which might leave the folder writable by the group. The link
    // cases depend on these bits, so they start from a known value.
    QVERIFY(chmodPath(dir, 0700));
}

void TestStoreFaults::cleanup() {
    // Closing the descriptor also drops the flock taken on it. The test is for >= 0 because 0 is a
    // valid descriptor.
    if (heldLock >= 0)
        ::close(heldLock);
    heldLock = -1;
    // The child of LockOfReusedId sleeps forever, so it has to be killed, then reaped. The id is
    // reset so that the next case cannot signal a process that has since taken it.
    if (laterProcess > 0) {
        ::kill(laterProcess, SIGKILL);
        ::waitpid(laterProcess, nullptr, 0);
    }
    laterProcess = -1;
    // A failed QVERIFY returns from the case before its own join. Assigning to or destroying a
    // thread that is still joinable would end the whole program.
    if (attacker.joinable())
        attacker.join();
}

void TestStoreFaults::faults_data() {
    // The values of every row below are streamed in exactly this column order.
    QTest::addColumn<Fixture>("fixture");
    QTest::addColumn<Op>("op");
    QTest::addColumn<Outcome>("expected");
    QTest::addColumn<mode_t>("type");       // of what the store's path leads to, afterwards
    QTest::addColumn<QByteArray>("after");  // its bytes, when a regular file
    QTest::addColumn<QStringList>("files"); // the store's folder, afterwards
    QTest::addColumn<QString>("warning");   // expected on standard error

    const QStringList store{QStringLiteral("Huestrand.reg")};
    // These two names hide the functions load() and save() here, so the rows read as words while
    // holding Op values.
    const Op load = Op::Load;
    const Op save = Op::Save;
    const mode_t reg = S_IFREG;

    // The new bytes fail to fit, the old store stays whole, and the half-written temporary file is
    // gone from the folder.
    QTest::newRow("full disk") << Fixture::FullDisk << save << Outcome::WriteError << reg << kOld
                               << store << "";
    // Nobody holds the lock and it is five seconds old, so the save treats it as dead and clears
    // it.
    QTest::newRow("empty lock of a killed save")
        << Fixture::EmptyLockOfKilledSave << save << Outcome::Ok << reg << kNew << store << "";
    // The lock is at first too young to be called dead. The save waits until it is old enough,
    // which happens well within its timeout, and then succeeds.
    QTest::newRow("empty lock just created")
        << Fixture::EmptyLockJustCreated << save << Outcome::Ok << reg << kNew << store << "";
    // As old as the lock of the killed save, but with a flock on it: the flock outweighs the age,
    // and the save gives up without touching the lock.
    QTest::newRow("empty lock a live save holds")
        << Fixture::EmptyLockHeld << save << Outcome::WriteError << reg << kOld
        << QStringList{QStringLiteral("Huestrand.reg"), QStringLiteral("Huestrand.reg.lock")} << "";
    QTest::newRow("lock of a dead process")
        << Fixture::LockOfDeadProcess << save << Outcome::Ok << reg << kNew << store << "";
    QTest::newRow("lock of a live process")
        << Fixture::LockOfLiveProcess << save << Outcome::WriteError << reg << kOld
        << QStringList{QStringLiteral("Huestrand.reg"), QStringLiteral("Huestrand.reg.lock")} << "";
    // The id of a killed save, taken since by a process of the same program.
    QTest::newRow("lock naming a process started after it")
        << Fixture::LockOfReusedId << save << Outcome::Ok << reg << kNew << store << "";
    // Only the two mixed-case leftovers, AbCdEf and qwErty, are missing from the list. The rest
    // differ by a word-like name, by length, by contents or by belonging to another store.
    QTest::newRow("temporary files of killed saves")
        << Fixture::LeftoverTemporaries << save << Outcome::Ok << reg << kNew
        << QStringList{QStringLiteral("Huestrand.reg"),
                       QStringLiteral("Huestrand.reg.Backup"),
                       QStringLiteral("Huestrand.reg.Before"),
                       QStringLiteral("Huestrand.reg.MyNoTe"),
                       QStringLiteral("Huestrand.reg.backup"),
                       QStringLiteral("Huestrand.reg.backup1"),
                       QStringLiteral("Other.reg.AbCdEf")}
        << "";
    // QLockFile reads a lock it cannot take, and would block on these.
    QTest::newRow("FIFO as the lock")
        << Fixture::FifoAsLock << save << Outcome::WriteError << reg << kOld
        << QStringList{QStringLiteral("Huestrand.reg"), QStringLiteral("Huestrand.reg.lock")} << "";
    QTest::newRow("link to a device as the lock")
        << Fixture::LinkToDevZeroAsLock << save << Outcome::WriteError << reg << kOld
        << QStringList{QStringLiteral("Huestrand.reg"), QStringLiteral("Huestrand.reg.lock")} << "";
    // QLockFile takes a second lock, named with ".rmlock", before it removes a stale one. The FIFO
    // sits at that name, so the dead lock has to stay too.
    QTest::newRow("FIFO beside a dead process's lock")
        << Fixture::FifoAsStaleLocksRemover << save << Outcome::WriteError << reg << kOld
        << QStringList{QStringLiteral("Huestrand.reg"), QStringLiteral("Huestrand.reg.lock"),
                       QStringLiteral("Huestrand.reg.lock.rmlock")}
        << "";
    QTest::newRow("FIFO, load") << Fixture::Fifo << load << Outcome::ReadError << mode_t(S_IFIFO)
                                << QByteArray() << store << "";
    QTest::newRow("FIFO, save") << Fixture::Fifo << save << Outcome::WriteError << mode_t(S_IFIFO)
                                << QByteArray() << store << "";
    QTest::newRow("link to a device, load") << Fixture::LinkToDevZero << load << Outcome::ReadError
                                            << mode_t(S_IFCHR) << QByteArray() << store << "";
    QTest::newRow("link to a device, save") << Fixture::LinkToDevZero << save << Outcome::WriteError
                                            << mode_t(S_IFCHR) << QByteArray() << store << "";
    QTest::newRow("folder, load") << Fixture::Directory << load << Outcome::ReadError
                                  << mode_t(S_IFDIR) << QByteArray() << store << "";
    QTest::newRow("folder, save") << Fixture::Directory << save << Outcome::WriteError
                                  << mode_t(S_IFDIR) << QByteArray() << store << "";
    // The expected bytes are left empty here because faults() fills them in once it has built the
    // file.
    QTest::newRow("16 MiB, load") << Fixture::LargestReadable << load << Outcome::Ok << reg
                                  << QByteArray() << store << "";
    QTest::newRow("16 MiB + 1, load")
        << Fixture::TooLarge << load << Outcome::ReadError << reg << QByteArray() << store << "";
    // The expected bytes are those of the link's target, which must not be written through the
    // link. The warning is a regular expression.
    QTest::newRow("link in a folder others can write")
        << Fixture::LinkInWorldWritableFolder << save << Outcome::WriteError << reg << kOld << store
        << "others can write the folder";
    QTest::newRow("link in a folder another group can write")
        << Fixture::LinkInFolderOfAnotherGroup << save << Outcome::WriteError << reg << kOld
        << store << "another group can write the folder";
    QTest::newRow("link in a folder of another user")
        << Fixture::LinkInFolderOfAnotherUser << save << Outcome::WriteError << reg << kOld << store
        << "the folder .* belongs to another user";
    QTest::newRow("link of another user")
        << Fixture::LinkOfAnotherUser << save << Outcome::WriteError << reg << kOld << store
        << "the link .* belongs to another user";
    // Same mode as the refused group case, 0770, but the group is the user's own, so the save goes
    // through the link.
    QTest::newRow("link in a folder of the user's own group")
        << Fixture::LinkInOwnGroupFolder << save << Outcome::Ok << reg << kNew << store << "";
    // Open folder permissions matter only when the store is a link; a plain file is still
    // replaced.
    QTest::newRow("plain file in a folder others can write")
        << Fixture::PlainFileInWorldWritableFolder << save << Outcome::Ok << reg << kNew << store
        << "";
    // Swapped in once the save has read the file for the last time; a big file
    // gives the swap the time its parsing takes.
    QTest::newRow("link planted in a folder others can write after the save read it")
        << Fixture::LinkPlantedAfterRead << save << Outcome::Ok << reg << QByteArray() << store
        << "";
    QTest::newRow("save that changes nothing")
        << Fixture::Unchanged << save << Outcome::Ok << reg << kNew << store << "";
}

void TestStoreFaults::faults() {
    QFETCH(Fixture, fixture);
    QFETCH(Op, op);
    QFETCH(Outcome, expected);
    QFETCH(mode_t, type);
    QFETCH(QByteArray, after);
    QFETCH(QStringList, files);
    QFETCH(QString, warning);

    const QString lock = file + QStringLiteral(".lock");
    // Lies beside the store's folder, not in it, so it does not show up in the listing and is not
    // affected by the changes to the folder's mode or owner.
    const QString victim = base + QStringLiteral("/todo.txt");
    const QByteArray nativeFile = QFile::encodeName(file);
    // Declared outside the switch so that the limit lasts through the save and can be lifted
    // before the checks.
    std::optional<FileSizeLimit> fullDisk;
    struct stat before {};
    const auto linkToVictim = [&] { return writeAll(victim, kOld) && QFile::link(victim, file); };

    switch (fixture) {
    case Fixture::FullDisk:
        QVERIFY(writeAll(file, kOld));
        // Set only after the old store is written.
        fullDisk.emplace(kDiskSpace);
        QVERIFY(fullDisk->isActive());
        break;
    case Fixture::EmptyLockOfKilledSave:
    case Fixture::EmptyLockJustCreated:
    case Fixture::EmptyLockHeld:
        QVERIFY(writeAll(file, kOld));
        QVERIFY(writeAll(lock, {}));
        if (fixture != Fixture::EmptyLockJustCreated)
            QVERIFY(setAge(lock, 5)); // younger than QLockFile's stale time
        if (fixture == Fixture::EmptyLockHeld) {
            // Between creating its lock and writing its id into it.
            heldLock = ::open(QFile::encodeName(lock).constData(), O_RDONLY | O_CLOEXEC);
            QVERIFY(heldLock >= 0 && ::flock(heldLock, LOCK_EX) == 0);
        }
        break;
    case Fixture::LockOfDeadProcess:
    case Fixture::LockOfLiveProcess:
        QVERIFY(writeAll(file, kOld));
        QVERIFY(writeAll(lock,
                         lockNaming(fixture == Fixture::LockOfDeadProcess ? deadPid() : getpid())));
        break;
    case Fixture::LockOfReusedId: {
        // The fork runs the same program under the same name, so neither the name nor the id gives
        // the lock away as stale. Only the start time does: the lock is dated five seconds before
        // the child began.
        const pid_t child = fork();
        if (child == 0) {
            for (;;)
                ::pause();
        }
        QVERIFY(child > 0);
        laterProcess = child;
        QVERIFY(writeAll(file, kOld));
        QVERIFY(writeAll(lock, lockNaming(child)));
        QVERIFY(setAge(lock, 5)); // before the process began, younger than the stale time
        break;
    }
    case Fixture::LeftoverTemporaries:
        QVERIFY(writeAll(file, kOld));
        // One leftover with the full new contents and one with none, as a save may be killed
        // before or after its buffer is flushed.
        QVERIFY(writeAll(dir + QStringLiteral("/Huestrand.reg.AbCdEf"), kNew));
        QVERIFY(writeAll(dir + QStringLiteral("/Huestrand.reg.qwErty"), {}));
        QVERIFY(writeAll(dir + QStringLiteral("/Huestrand.reg.Backup"), "my notes\n"));
        QVERIFY(writeAll(dir + QStringLiteral("/Huestrand.reg.backup1"), kOld));
        // A copy the user made, named like a word: never taken for a leftover.
        QVERIFY(writeAll(dir + QStringLiteral("/Huestrand.reg.backup"), kOld));
        // Holds the bytes of a real store, so only the capitalised name tells it from a leftover.
        QVERIFY(writeAll(dir + QStringLiteral("/Huestrand.reg.Before"), kOld));
        QVERIFY(writeAll(dir + QStringLiteral("/Other.reg.AbCdEf"), kOld));
        // Named like a leftover, but not one our writer began: the user's.
        QVERIFY(writeAll(dir + QStringLiteral("/Huestrand.reg.MyNoTe"), "my notes\n"));
        break;
    case Fixture::FifoAsLock:
        QVERIFY(writeAll(file, kOld));
        QCOMPARE(::mkfifo(QFile::encodeName(lock).constData(), 0600), 0);
        break;
    case Fixture::LinkToDevZeroAsLock:
        QVERIFY(writeAll(file, kOld));
        QVERIFY(QFile::link(QStringLiteral("/dev/zero"), lock));
        break;
    case Fixture::FifoAsStaleLocksRemover:
        QVERIFY(writeAll(file, kOld));
        QVERIFY(writeAll(lock, lockNaming(deadPid())));
        QCOMPARE(::mkfifo(QFile::encodeName(lock + QStringLiteral(".rmlock")).constData(), 0600),
                 0);
        break;
    case Fixture::Fifo:
        QCOMPARE(::mkfifo(nativeFile.constData(), 0600), 0);
        break;
    case Fixture::LinkToDevZero:
        QVERIFY(QFile::link(QStringLiteral("/dev/zero"), file));
        break;
    case Fixture::Directory:
        QVERIFY(QDir().mkdir(file));
        break;
    case Fixture::LargestReadable:
    case Fixture::TooLarge: {
        // A comment line fills the file up to the size.
        const qint64 size = kMaxRead + (fixture == Fixture::TooLarge ? 1 : 0);
        QByteArray bytes = kOld + ';';
        // Leaves room for the two line-end bytes. At the limit, 116 bytes of kOld and ';' plus
        // 16777098 fill bytes plus 2 make 16777216.
        bytes += QByteArray(size - bytes.size() - 2, 'x') + "\r\n";
        QVERIFY(writeAll(file, bytes));
        after = bytes;
        break;
    }
    case Fixture::LinkInWorldWritableFolder:
        QVERIFY(linkToVictim());
        QVERIFY(chmodPath(dir, 0777));
        break;
    case Fixture::LinkInFolderOfAnotherGroup: {
        const std::optional<gid_t> group = foreignGroup();
        // Reached by a user whose only group is the primary one.
        if (!group)
            QSKIP("needs root, or a second group of the user's to give the folder to");
        QVERIFY(linkToVictim());
        // An id of -1 leaves the owner as it is, so the group alone is what sets this folder
        // apart.
        QCOMPARE(::chown(QFile::encodeName(dir).constData(), uid_t(-1), *group), 0);
        QVERIFY(chmodPath(dir, 0770));
        break;
    }
    case Fixture::LinkInFolderOfAnotherUser:
    case Fixture::LinkOfAnotherUser:
        if (geteuid() != 0)
            QSKIP("only root can give a folder or a link to another user");
        QVERIFY(linkToVictim());
        // The first changes the folder and leaves the link with the user; the second uses lchown,
        // which changes the link itself and not its target. Each check is thus met on its own.
        if (fixture == Fixture::LinkInFolderOfAnotherUser)
            QCOMPARE(::chown(QFile::encodeName(dir).constData(), 4242, gid_t(-1)), 0);
        else
            QCOMPARE(::lchown(nativeFile.constData(), 4242, gid_t(-1)), 0);
        break;
    case Fixture::LinkInOwnGroupFolder:
        QVERIFY(linkToVictim());
        // A new folder may inherit its parent's group, so the user's own is set explicitly.
        QCOMPARE(::chown(QFile::encodeName(dir).constData(), uid_t(-1), getegid()), 0);
        QVERIFY(chmodPath(dir, 0770));
        break;
    case Fixture::PlainFileInWorldWritableFolder:
        QVERIFY(writeAll(file, kOld));
        QVERIFY(chmodPath(dir, 0777));
        break;
    case Fixture::LinkPlantedAfterRead: {
        // 4 MiB of comment: long to parse, yet well below the largest readable size.
        QVERIFY(writeAll(file, kOld + ';' + QByteArray(4 << 20, 'x') + "\r\n"));
        QVERIFY(writeAll(victim, kOld));
        QVERIFY(chmodPath(dir, 0777));
        const int events = ::inotify_init1(IN_CLOEXEC);
        QVERIFY(events >= 0);
        // Reports each close of a descriptor that was opened only for reading. The watch must be
        // in place before the save starts, or the first read would go uncounted.
        QVERIFY(::inotify_add_watch(events, nativeFile.constData(), IN_CLOSE_NOWRITE) >= 0);
        // Opening the key reads the file once, the save once more under its lock.
        attacker = std::thread(
            [events, victim, planted = dir + QStringLiteral("/planted"), target = nativeFile] {
                // After the second read a link to the victim is made under another name and
                // renamed over the store, so the store's path is at no moment missing. The save
                // must then replace that link and leave its target alone.
                for (int reads = 0; reads < 2;) {
                    struct pollfd p {
                        events, POLLIN, 0
                    };
                    // Gives up after 20 seconds without an event, so that the join cannot wait
                    // forever.
                    if (::poll(&p, 1, 20000) != 1)
                        break;
                    alignas(struct inotify_event) char buffer[4096];
                    const ssize_t n = ::read(events, buffer, sizeof buffer);
                    // One read may return several events, each a header followed by e->len bytes
                    // of name, so the step is worked out anew for each.
                    for (ssize_t at = 0; at < n;) {
                        const auto* e = reinterpret_cast<const struct inotify_event*>(buffer + at);
                        reads += (e->mask & IN_CLOSE_NOWRITE) != 0;
                        at += ssize_t(sizeof *e + e->len);
                    }
                }
                if (QFile::link(victim, planted))
                    ::rename(QFile::encodeName(planted).constData(), target.constData());
                ::close(events);
            });
        break;
    }
    case Fixture::Unchanged:
        QVERIFY(writeAll(file, kNew));
        // An hour back, so that even a rewrite with the same bytes shows in the modification time.
        QVERIFY(setAge(file, 3600));
        break;
    }
    // Taken once the fixture is complete, and without following links, to compare with the state
    // after the operation.
    QCOMPARE(::lstat(nativeFile.constData(), &before), 0);
    // Must come before the operation. The case also fails if the expected warning does not appear.
    if (!warning.isEmpty())
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(warning));

    // A store that blocks its reader fails the case instead of hanging it.
    ::alarm(60);
    const Outcome outcome = op == Op::Load ? load(file) : save(file);
    ::alarm(0);
    // Lifted before the checks, so that the limit cannot cut off what the test itself writes.
    fullDisk.reset();
    if (attacker.joinable())
        attacker.join();

    QCOMPARE(outcome, expected);
    QCOMPARE(typeOf(file), type);
    // Rows without expected bytes, such as the planted link, are checked by type and listing only.
    if (type == S_IFREG && !after.isEmpty())
        QCOMPARE(readAll(file), after);
    // Also catches a lock or temporary file that the operation failed to clean up.
    QCOMPARE(filesIn(dir), files);
    // Only the user's own link in a folder of theirs is written through.
    if (fixture != Fixture::LinkInOwnGroupFolder && QFileInfo::exists(victim))
        QCOMPARE(readAll(victim), kOld);

    struct stat now {};
    QCOMPARE(::lstat(nativeFile.constData(), &now), 0);
    if (S_ISLNK(before.st_mode)) {
        QVERIFY(S_ISLNK(now.st_mode)); // a link stays a link
    } else if (fixture == Fixture::Unchanged) {
        // A new inode would mean the file was replaced, a new time that it was rewritten in place.
        // A save with nothing to change does neither.
        QCOMPARE(now.st_ino, before.st_ino);
        QCOMPARE(now.st_mtim.tv_sec, before.st_mtim.tv_sec);
        QCOMPARE(now.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
    }
}

// A lock its owner has only just created, before writing its id into it and
// taking its flock, belongs to a live save: the next save waits for it, and
// never removes it.
void TestStoreFaults::brandNewEmptyLockStays() {
    const QString lock = file + QStringLiteral(".lock");
    QVERIFY(writeAll(file, kOld));
    // A slow machine may let the lock grow too old during an attempt, so the case tries up to five
    // times with a fresh lock.
    for (int attempt = 0; attempt < 5; ++attempt) {
        QVERIFY(writeAll(lock, {}));
        QElapsedTimer age;
        age.start();
        struct stat made {};
        QCOMPARE(::lstat(QFile::encodeName(lock).constData(), &made), 0);
        bool failed = false;
        {
            RegistryStore reg(file);
            // Short, so that the save gives up while the lock is still young. With a long wait the
            // lock would come to count as dead and the save would succeed.
            reg.setLockTimeout(20);
            QVERIFY(reg.openKey(kPath, true));
            reg.writeInteger(QStringLiteral("IshColor"), 2);
            try {
                reg.closeKey();
            } catch (const RegistryError&) {
                failed = true;
            }
        }
        // Far below the age at which an empty lock counts as dead, or the
        // machine was too busy for the case to say anything.
        if (age.elapsed() >= 60) {
            QFile::remove(lock);
            continue;
        }
        QVERIFY(failed);
        QCOMPARE(readAll(file), kOld);
        struct stat now {};
        QCOMPARE(::lstat(QFile::encodeName(lock).constData(), &now), 0);
        // The same inode proves the lock was left alone, not removed and made again under its
        // name.
        QCOMPARE(now.st_ino, made.st_ino);
        return;
    }
    QSKIP("too busy a machine to try a save while a lock is younger than a tenth of a second");
}

void TestStoreFaults::killedSavesLeaveOldOrNew() {
    // The state after save n, written independently of the serialiser.
    const auto stateAfter = [](int n) {
        // The number is written as eight hex digits: save 26 gives dword:0000001a. Text depends on
        // the same number, so a file mixing two saves cannot match.
        return ours({"\"N\"=dword:" + QByteArray::number(n, 16).rightJustified(8, '0'),
                     "\"Text\"=\"" + ChurnText(n).toLatin1() + '"', ""});
    };
    const QString helper = QStringLiteral(HUESTRAND_REGISTRY_HELPER);
    constexpr int kKills = 300;
    int stored = 0; // the last save found on disk
    int unchanged = 0;
    // Sets of inode numbers, used only for the summary printed at the end.
    QSet<quint64> emptyLocks;
    QSet<quint64> fullLocks;
    QSet<quint64> temporaries;
    // A fixed seed repeats the same series of delays on each run, though where in a save the kill
    // lands still varies.
    QRandomGenerator random(20240611);

    for (int kill = 0; kill < kKills; ++kill) {
        QProcess churn;
        // Under umask 000 QLockFile alone would leave its lock readable by all.
        const mode_t oldMask = ::umask(0);
        churn.start(helper, {QStringLiteral("churn"), file});
        // The child inherits the umask when it starts, so the old one is put back right after,
        // before a failed check can return.
        const bool started = churn.waitForStarted(10000);
        ::umask(oldMask);
        QVERIFY(started);
        // Between 2 and just under 25 ms, so that kills land at different points of starting up,
        // locking, writing and renaming.
        QThread::usleep(random.bounded(2000, 25000));
        churn.kill();
        QVERIFY(churn.waitForFinished(10000));
        // A save blocked by a dead one's leftovers ends the loop with an error.
        QVERIFY2(churn.exitStatus() == QProcess::CrashExit,
                 churn.readAllStandardError().constData());

        for (const QString& name : filesIn(dir)) {
            if (name == QLatin1String("Huestrand.reg"))
                continue;
            const QFileInfo info(dir + u'/' + name);
            // Matches ".lock" with any number of ".rmlock" after it: a save killed while clearing
            // a stale lock leaves one more link in the chain.
            const bool isLock =
                QRegularExpression(QStringLiteral(R"(^Huestrand\.reg\.lock(\.rmlock)*$)"))
                    .match(name)
                    .hasMatch();
            QVERIFY2(isLock ||
                         QRegularExpression(QStringLiteral(R"(^Huestrand\.reg\.[A-Za-z]{6}$)"))
                             .match(name)
                             .hasMatch(),
                     qPrintable(name));
            // The mask drops the separate owner digit of QFile's permissions and keeps user, group
            // and others. What remains must be read and write for the user alone.
            QCOMPARE(info.permissions() & 0x0777, QFile::ReadUser | QFile::WriteUser);
            // Counted once each, though a leftover may outlive several kills.
            struct stat st {};
            QCOMPARE(::lstat(QFile::encodeName(info.filePath()).constData(), &st), 0);
            (!isLock            ? temporaries
             : info.size() == 0 ? emptyLocks
                                : fullLocks)
                .insert(quint64(st.st_ino));
        }

        // The store may be missing only until the first save has landed. After that, a kill must
        // never make it disappear.
        if (!QFileInfo::exists(file)) {
            QCOMPARE(stored, 0);
            continue;
        }
        const QByteArray bytes = readAll(file);
        RegDocument doc;
        QVERIFY(ParseRegExport(bytes, doc));
        const RegKey* key =
            doc.findKey(QStringLiteral("HKEY_CURRENT_USER\\Software\\Velmora\\Huestrand"));
        QVERIFY(key && key->findValue(QStringLiteral("N")));
        const int n = int(*DwordOf(*key->findValue(QStringLiteral("N"))));
        // An equal number means the kill came before the new file was in place; a lower one would
        // mean a finished save was lost.
        QVERIFY2(n >= stored, qPrintable(QStringLiteral("%1 after %2").arg(n).arg(stored)));
        // Parsing alone would accept a partly updated file, so the whole content is compared with
        // the one state this number allows.
        QCOMPARE(bytes, stateAfter(n));
        unchanged += n == stored;
        stored = n;
    }

    // Nothing left behind blocks the next save, and it clears the leftovers
    // within the time a save waits (a busy machine, under a sanitizer, takes
    // long to clear a deep chain of ".rmlock"s).
    // A lock younger than a save needs to write its id in may be a live
    // save's, and is left alone: the last kill's leftovers first grow past it.
    const auto newestAgeMs = [&] {
        // Starts at the largest value, so that an empty folder counts as old enough.
        qint64 newest = std::numeric_limits<qint64>::max();
        for (const QString& name : filesIn(dir))
            newest = qMin(
                newest,
                QFileInfo(dir + u'/' + name).lastModified().msecsTo(QDateTime::currentDateTime()));
        return newest;
    };
    // Twice the age at which an empty lock counts as dead, so that the save below may clear every
    // leftover.
    QTRY_VERIFY_WITH_TIMEOUT(newestAgeMs() > 200, 10000);
    RegistryStore reg(file);
    QVERIFY(reg.openKey(kPath, true));
    // Continues the numbering, so that the result can be checked with stateAfter() like any other
    // save.
    reg.writeInteger(QStringLiteral("N"), stored + 1);
    reg.writeString(QStringLiteral("Text"), ChurnText(stored + 1));
    try {
        reg.closeKey();
    } catch (const RegistryError& e) {
        QFAIL(qPrintable(QStringLiteral("%1; left: %2").arg(e.what(), filesIn(dir).join(u' '))));
    }
    QCOMPARE(readAll(file), stateAfter(stored + 1));
    // A leftover whose random letters came out in one case, or as a
    // capitalised word, looks like a name the user chose, and is kept on
    // purpose; nothing else may stay.
    QStringList left = filesIn(dir);
    // Forgives the six-letter endings "abcdef", "ABCDEF" and "Abcdef", but not "AbCdEf" or any
    // lock. The size is tested before front(), which must not be called on the empty ending that
    // the store's own name gives.
    left.removeIf([](const QString& name) {
        const QString suffix = name.mid(QStringLiteral("Huestrand.reg.").size());
        const QString rest = suffix.mid(1);
        return name.startsWith(QStringLiteral("Huestrand.reg.")) && suffix.size() == 6 &&
               (suffix == suffix.toLower() || suffix == suffix.toUpper() ||
                (suffix.front().isUpper() && rest == rest.toLower()));
    });
    QVERIFY2(left == QStringList{QStringLiteral("Huestrand.reg")}, qPrintable(left.join(u' ')));
    qInfo("%d kills during %d saves; %d kills found the file as the kill before left it; "
          "left behind: %d empty locks, %d locks naming their process, %d temporary files",
          kKills, stored, unchanged, int(emptyLocks.size()), int(fullLocks.size()),
          int(temporaries.size()));
}

// Runs the cases under a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(TestStoreFaults)
