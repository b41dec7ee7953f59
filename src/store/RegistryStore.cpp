// SPDX-FileCopyrightText: The Huestrand developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "store/RegistryStore.h"

#include "store/RegFile.h"

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLockFile>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryFile>
#include <QThread>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace huestrand {

namespace {

const QString kHive = QStringLiteral("HKEY_CURRENT_USER");

// Far beyond anything we write; a bigger file is not ours to parse.
constexpr qint64 kMaxFileSize = 16 * 1024 * 1024;

[[noreturn]] void raise(const QString& message) {
    throw RegistryError(message.toStdString());
}

enum class FileState { Missing, Ok, Damaged, Unreadable };

struct StoreFile {
    FileState state = FileState::Missing;
    QByteArray bytes; // as read, when Ok
    mode_t mode = 0;  // of the file read, when Ok or Damaged
    RegDocument doc;
    QString error;
};

QString errnoText() {
    return QString::fromLocal8Bit(std::strerror(errno));
}

// Only a regular file is read: a FIFO would block the read and a device
// would feed it without end. The size is counted while reading, because
// size() says nothing for files whose content is generated.
StoreFile readStore(const QString& path, bool followLinks) {
    StoreFile r;
    const QByteArray native = QFile::encodeName(path);
    struct stat st {};
    if ((followLinks ? ::stat(native.constData(), &st) : ::lstat(native.constData(), &st)) != 0) {
        if (errno != ENOENT && errno != ENOTDIR) {
            r.state = FileState::Unreadable;
            r.error = errnoText();
        }
        return r;
    }
    r.state = FileState::Unreadable;
    if (!S_ISREG(st.st_mode)) {
        r.error = QStringLiteral("not a regular file");
        return r;
    }
    const int fd = ::open(native.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC |
                                                  (followLinks ? 0 : O_NOFOLLOW));
    if (fd < 0) {
        r.error = errnoText();
        return r;
    }
    QByteArray bytes;
    bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    if (!ok)
        r.error = QStringLiteral("not a regular file");
    while (ok && bytes.size() <= kMaxFileSize) {
        char chunk[65536];
        const ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            r.error = errnoText();
            ok = false;
        } else if (n == 0) {
            break;
        } else {
            bytes.append(chunk, n);
        }
    }
    ::close(fd);
    if (!ok)
        return r;
    r.mode = st.st_mode;
    if (bytes.size() > kMaxFileSize) {
        r.state = FileState::Damaged;
        r.error = QStringLiteral("file too large");
        return r;
    }
    RegParseError e;
    if (!ParseRegExport(bytes, r.doc, &e)) {
        r.state = FileState::Damaged;
        r.error = QStringLiteral("line %1: %2").arg(e.line).arg(e.message);
        return r;
    }
    r.state = FileState::Ok;
    r.bytes = bytes;
    return r;
}

QString sectionPath(const QString& relative) {
    return relative.isEmpty() ? kHive : kHive + u'\\' + relative;
}

// Missing directories are created for the user alone.
void ensureDirectory(const QString& dirPath) {
    QStringList missing;
    for (QString p = QDir::cleanPath(QDir(dirPath).absolutePath()); !QFileInfo::exists(p);) {
        missing.prepend(p);
        const QString parent = QFileInfo(p).absolutePath();
        if (parent == p)
            break;
        p = parent;
    }
    for (const QString& p : missing) {
        if (!QDir().mkdir(p, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner) &&
            !QFileInfo(p).isDir())
            raise(QStringLiteral("cannot create the directory %1").arg(p));
    }
}

// Why a link in this folder may have been placed by someone else, or empty
// when only the user can have put it there. As with ssh's own files: the
// folder and the link must be the user's, and nobody else may write the
// folder (a group write is the user's own when the group is their own).
QString untrustedLinkReason(const QString& link, const struct stat& linkStat) {
    const QString folder = QFileInfo(link).absolutePath();
    struct stat st {};
    if (::stat(QFile::encodeName(folder).constData(), &st) != 0)
        return QStringLiteral("cannot inspect the folder %1: %2").arg(folder, errnoText());
    if (linkStat.st_uid != ::geteuid())
        return QStringLiteral("the link %1 belongs to another user").arg(link);
    if (st.st_uid != ::geteuid())
        return QStringLiteral("the folder %1 belongs to another user").arg(folder);
    if (st.st_mode & S_IWOTH)
        return QStringLiteral("others can write the folder %1").arg(folder);
    if ((st.st_mode & S_IWGRP) && st.st_gid != ::getegid())
        return QStringLiteral("another group can write the folder %1").arg(folder);
    return {};
}

// The file a save must replace: a symlinked store stays a symlink. A link
// that someone else may have placed is never written through.
QString resolveLinks(const QString& path) {
    QString target = QFileInfo(path).absoluteFilePath();
    for (int hops = 0; hops < 32; ++hops) {
        struct stat st {};
        if (::lstat(QFile::encodeName(target).constData(), &st) != 0 || !S_ISLNK(st.st_mode))
            return target;
        if (const QString why = untrustedLinkReason(target, st); !why.isEmpty()) {
            qWarning("Not saving the settings through %s: %s", qPrintable(target), qPrintable(why));
            raise(QStringLiteral("refusing to write through %1: %2").arg(target, why));
        }
        target = QFileInfo(target).symLinkTarget();
    }
    raise(QStringLiteral("too many levels of symbolic links at %1").arg(path));
}

// A save between creating its lock and writing its process id into it holds
// the lock for a moment only; younger empty locks are left to their owner.
constexpr qint64 kLockBirthMs = 100;

// When the process of this id started, in milliseconds since the epoch, or
// -1 when none runs or the system does not say.
qint64 processStartMs(qint64 pid) {
    QFile statFile(QStringLiteral("/proc/%1/stat").arg(pid));
    QFile systemStat(QStringLiteral("/proc/stat"));
    if (!statFile.open(QIODevice::ReadOnly) || !systemStat.open(QIODevice::ReadOnly))
        return -1;
    // The fields after the program's name, which may hold spaces itself;
    // the start time is the 22nd field, in clock ticks since boot.
    const QByteArray line = statFile.readAll();
    const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
    qint64 bootSeconds = -1;
    for (const QByteArray& entry : systemStat.readAll().split('\n')) {
        if (entry.startsWith("btime "))
            bootSeconds = entry.mid(6).trimmed().toLongLong();
    }
    const long ticks = ::sysconf(_SC_CLK_TCK);
    bool ok = false;
    const qint64 started = fields.size() > 19 ? fields[19].toLongLong(&ok) : 0;
    if (!ok || bootSeconds < 0 || ticks <= 0)
        return -1;
    return bootSeconds * 1000 + started * 1000 / ticks;
}

// Removes a lock whose owner is gone when no live process holds it: one
// that names no process (its owner was killed before writing its id), or
// one whose id now belongs to a process started after the lock was written
// (the id was reused; QLockFile would take that one for the owner and wait
// for its stale-lock time). Other locks naming a process QLockFile judges
// itself.
bool removeDeadLock(const QString& lockPath) {
    const QByteArray native = QFile::encodeName(lockPath);
    struct stat st {};
    if (::lstat(native.constData(), &st) != 0 || !S_ISREG(st.st_mode))
        return false;
    const qint64 writtenMs = qint64(st.st_mtim.tv_sec) * 1000 + st.st_mtim.tv_nsec / 1000000;
    const qint64 ageMs = QDateTime::currentMSecsSinceEpoch() - writtenMs;
    if (qAbs(ageMs) < kLockBirthMs)
        return false;
    const int fd = ::open(native.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    bool stale = false;
    struct stat opened {};
    // QLockFile holds an flock on its lock for as long as its owner lives.
    if (::fstat(fd, &opened) == 0 && opened.st_ino == st.st_ino && opened.st_dev == st.st_dev &&
        ::flock(fd, LOCK_EX | LOCK_NB) == 0) {
        char head[32];
        const ssize_t n = ::read(fd, head, sizeof head);
        const QByteArray firstLine = QByteArray(head, n > 0 ? int(n) : 0).split('\n').first();
        bool isPid = false;
        const qint64 pid = firstLine.toLongLong(&isPid);
        // The start time counts from a boot time given in whole seconds.
        constexpr qint64 kStartSlackMs = 1000;
        stale = n >= 0 && (!(pid > 0 && isPid) || processStartMs(pid) > writtenMs + kStartSlackMs);
        struct stat now {};
        stale = stale && ::lstat(native.constData(), &now) == 0 && now.st_ino == st.st_ino &&
                now.st_dev == st.st_dev && ::unlink(native.constData()) == 0;
    }
    ::close(fd);
    return stale;
}

// The umask is the only way to have QLockFile create its files (the lock and
// the ".rmlock" it clears a stale one with) for the user alone; it changes for
// the length of one attempt that does not sleep.
bool tryLockPrivately(QLockFile& lock) {
    const mode_t oldMask = ::umask(077);
    const bool locked = lock.tryLock(0);
    ::umask(oldMask);
    return locked;
}

// QLockFile reads a lock it cannot take, with a blocking read: a FIFO or a
// device in the place of one would hang the save. It only ever makes
// regular files, so anything else is not a lock and is never replaced.
bool isRegularOrMissing(const QString& path) {
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) != 0 || S_ISREG(st.st_mode);
}

// Takes the store's lock.
void lockStore(QLockFile& lock, const QString& lockPath, int timeoutMs) {
    QElapsedTimer waited;
    waited.start();
    for (;;) {
        // The lock and the ".rmlock"s QLockFile clears a stale one with.
        for (QString path = lockPath;; path += QStringLiteral(".rmlock")) {
            if (!isRegularOrMissing(path))
                raise(QStringLiteral("%1 is not a lock file").arg(path));
            if (!QFileInfo(path).isFile())
                break;
        }
        if (tryLockPrivately(lock))
            return;
        if (lock.error() != QLockFile::LockFailedError)
            raise(QStringLiteral("cannot create the lock %1").arg(lockPath));
        // QLockFile clears a stale lock under a ".rmlock", and a stale
        // ".rmlock" under another: a dead one it cannot see as dead anywhere
        // in the chain stops it.
        bool cleared = false;
        for (QString path = lockPath; QFileInfo::exists(path); path += QStringLiteral(".rmlock"))
            cleared = removeDeadLock(path) || cleared;
        if (cleared)
            continue;
        const qint64 left = timeoutMs - waited.elapsed();
        if (left <= 0)
            raise(QStringLiteral("cannot lock %1").arg(lockPath));
        QThread::msleep(ulong(qMin<qint64>(left, 20)));
    }
}

// A save's temporary file is named after the target with six random
// letters; a save killed before renaming it leaves it behind, as
// one killed while clearing a stale lock leaves QLockFile's ".rmlock". Called
// under the lock, so no live save of this store owns either.
void removeLeftovers(const QString& target, const QString& lockPath) {
    const QFileInfo info(target);
    const QDir folder = info.absoluteDir();
    const QStringList names = folder.entryList(QDir::Files | QDir::Hidden | QDir::System);

    // QLockFile clears a stale ".rmlock" with a ".rmlock.rmlock": innermost first.
    const QRegularExpression rmlock(
        QStringLiteral("^%1(\\.rmlock)+$")
            .arg(QRegularExpression::escape(QFileInfo(lockPath).fileName())));
    QStringList rmlocks = names.filter(rmlock);
    std::sort(rmlocks.begin(), rmlocks.end(),
              [](const QString& a, const QString& b) { return a.size() > b.size(); });
    for (const QString& name : std::as_const(rmlocks)) {
        const QString path = folder.filePath(name);
        if (!isRegularOrMissing(path))
            continue;
        if (!removeDeadLock(path)) {
            QLockFile dead(path); // takes it only when its owner is gone
            if (tryLockPrivately(dead))
                dead.unlock();
        }
    }

    static const QByteArray kHeaderStart = SerializeRegExport(RegDocument{});
    const QRegularExpression temporary(
        QStringLiteral("^%1\\.[A-Za-z]{6}$").arg(QRegularExpression::escape(info.fileName())));
    for (const QString& name : names) {
        if (!temporary.match(name).hasMatch())
            continue;
        // Random letters mix cases; a suffix in one case or capitalised is
        // more likely a word the user chose ("backup", "Backup"), so a rare
        // leftover stays instead.
        const QString suffix = name.right(6);
        const QString rest = suffix.mid(1);
        if (suffix == suffix.toLower() || suffix == suffix.toUpper() ||
            (suffix.front().isUpper() && rest == rest.toLower()))
            continue;
        const QByteArray native = QFile::encodeName(folder.filePath(name));
        struct stat st {};
        if (::lstat(native.constData(), &st) != 0 || !S_ISREG(st.st_mode) ||
            st.st_uid != ::geteuid())
            continue;
        // Only what our own writer starts to write, so no file of the user's.
        QFile f(QFile::decodeName(native));
        if (!f.open(QIODevice::ReadOnly))
            continue;
        const QByteArray head = f.read(kHeaderStart.size());
        f.close();
        if (kHeaderStart.startsWith(head))
            ::unlink(native.constData());
    }
}

// fsync and fdatasync fail with these where the file system cannot sync at
// all; Qt's own sync ignores them too.
bool syncUnsupported(int error) {
    return error == EINVAL || error == ENOTSUP || error == ENOSYS;
}

bool syncData(int fd) {
    int r;
    do
        r = ::fdatasync(fd);
    while (r != 0 && errno == EINTR);
    return r == 0 || syncUnsupported(errno);
}

// The rename reaches the disk only with its folder.
bool syncFolder(const QString& folder) {
    const int fd =
        ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return true; // a folder we may rename in but not read: nothing to sync with
    int r;
    do
        r = ::fsync(fd);
    while (r != 0 && errno == EINTR);
    const int error = errno;
    ::close(fd);
    errno = error;
    return r == 0 || syncUnsupported(error);
}

struct PendingValue {
    RegValue value;
    bool erased = false;
};

// Values by case-folded name, so that a key of many values is not quadratic.
QHash<QString, qsizetype> indexByName(const QList<RegValue>& values) {
    QHash<QString, qsizetype> index;
    index.reserve(values.size());
    for (qsizetype i = 0; i < values.size(); ++i)
        index.insert(values[i].name.toCaseFolded(), i);
    return index;
}

// Applies writes and deletions to a key's values in one pass over each.
void mergeInto(QList<RegValue>& values, const QList<PendingValue>& pending) {
    QHash<QString, qsizetype> index = indexByName(values);
    QList<bool> dropped;
    for (const PendingValue& p : pending) {
        const QString folded = p.value.name.toCaseFolded();
        const auto at = index.constFind(folded);
        if (p.erased) {
            if (at != index.cend()) {
                dropped.resize(values.size());
                dropped[*at] = true;
            }
        } else if (at != index.cend()) {
            values[*at].type = p.value.type;
            values[*at].data = p.value.data;
        } else {
            index.insert(folded, values.size());
            values.append(p.value);
        }
    }
    if (dropped.isEmpty())
        return;
    QList<RegValue> kept;
    kept.reserve(values.size());
    for (qsizetype i = 0; i < values.size(); ++i) {
        if (i >= dropped.size() || !dropped[i])
            kept.append(std::move(values[i]));
    }
    values = std::move(kept);
}

void keepAside(const QString& target) {
    const QString base = target + QStringLiteral(".broken-") +
                         QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString name = base;
    for (int n = 2; QFileInfo::exists(name); ++n)
        name = base + QStringLiteral("-%1").arg(n);
    if (!QFile::copy(target, name))
        raise(QStringLiteral("cannot keep the damaged file aside as %1").arg(name));
}

} // namespace

class RegistryStore::Impl {
public:
    QString filePath;
    int lockTimeoutMs = kDefaultLockTimeoutMs;

    bool open = false;
    bool readOnly = false;
    bool created = false; // the key was missing when opened for writing
    QString relative;     // path of the open key below the hive
    QList<RegValue> snapshot;
    QHash<QString, qsizetype> snapshotIndex; // case-folded name -> place in snapshot
    // Writes and deletions in the order made; a deletion is a value without data.
    QList<PendingValue> pending;
    QHash<QString, qsizetype> pendingIndex;

    // Applies the registry wrapper's rule: a path without a leading '\' is
    // relative to the open key.
    std::optional<QString> resolve(const QString& path) const {
        QString p = path;
        const bool absolute = p.startsWith(u'\\');
        if (absolute)
            p.remove(0, 1);
        if (p.endsWith(u'\\'))
            p.chop(1);
        if (!absolute && open && !relative.isEmpty())
            p = p.isEmpty() ? relative : relative + u'\\' + p;
        if (!IsStorableKeyPath(p))
            return std::nullopt;
        return p;
    }

    // A value written since opening hides the one read at opening.
    const RegValue* find(const QString& name) const {
        const QString folded = name.toCaseFolded();
        if (const auto p = pendingIndex.constFind(folded); p != pendingIndex.cend()) {
            const PendingValue& v = pending[*p];
            return v.erased ? nullptr : &v.value;
        }
        const auto s = snapshotIndex.constFind(folded);
        return s == snapshotIndex.cend() ? nullptr : &snapshot[*s];
    }

    const RegValue& readable(const QString& name) const {
        if (!open)
            raise(QStringLiteral("no key is open to read '%1'").arg(name));
        const RegValue* v = find(name);
        if (!v)
            raise(QStringLiteral("value '%1' does not exist").arg(name));
        return *v;
    }

    void change(const RegValue& value, bool erased) {
        if (!open)
            raise(QStringLiteral("no key is open to write '%1'").arg(value.name));
        if (readOnly)
            raise(QStringLiteral("the key is open for reading only"));
        if (!IsStorableName(value.name))
            raise(QStringLiteral("invalid value name"));
        const QString folded = value.name.toCaseFolded();
        if (const auto p = pendingIndex.constFind(folded); p != pendingIndex.cend()) {
            pending[*p] = PendingValue{value, erased};
            return;
        }
        pendingIndex.insert(folded, pending.size());
        pending.append(PendingValue{value, erased});
    }

    QStringList valueNames() const {
        QStringList names;
        for (const RegValue& v : snapshot) {
            if (find(v.name))
                names.append(v.name);
        }
        for (const PendingValue& v : pending) {
            if (!v.erased && !snapshotIndex.contains(v.value.name.toCaseFolded()))
                names.append(v.value.name);
        }
        return names;
    }

    void reset() {
        open = false;
        readOnly = false;
        created = false;
        relative.clear();
        snapshot.clear();
        snapshotIndex.clear();
        pending.clear();
        pendingIndex.clear();
    }

    bool openKey(const QString& path, bool forWriting, bool create);
    void save();

    // Lazy writing: the key's writes reach the file only now. The key is
    // closed even when the save fails.
    void close() {
        if (!open)
            return;
        const bool mustSave = !readOnly && (!pending.isEmpty() || created);
        try {
            if (mustSave)
                save();
        } catch (...) {
            reset();
            throw;
        }
        reset();
    }
};

bool RegistryStore::Impl::openKey(const QString& path, bool forWriting, bool create) {
    const std::optional<QString> rel = resolve(path);
    close();
    if (!rel)
        return false;

    StoreFile file = readStore(filePath, true);
    const QString section = sectionPath(*rel);
    switch (file.state) {
    case FileState::Missing:
        if (!create)
            return false;
        created = true;
        break;
    case FileState::Unreadable:
        if (create)
            return false;
        raise(QStringLiteral("cannot read %1: %2").arg(filePath, file.error));
    case FileState::Damaged:
        // A save keeps the damaged file aside and starts afresh.
        if (!create)
            raise(QStringLiteral("%1 is not a registry export (%2)").arg(filePath, file.error));
        created = true;
        break;
    case FileState::Ok:
        if (const RegKey* key = file.doc.findKey(section)) {
            snapshot = key->values;
            snapshotIndex = indexByName(snapshot);
        } else if (file.doc.hasKeyOrSubkey(section) || rel->isEmpty()) {
            // A parent of a stored key exists too.
        } else if (create) {
            created = true;
        } else {
            return false;
        }
        break;
    }
    open = true;
    readOnly = !forWriting;
    relative = *rel;
    return true;
}

void RegistryStore::Impl::save() {
    ensureDirectory(QFileInfo(filePath).absolutePath());
    const QString target = resolveLinks(filePath);
    // A FIFO or device in the store's place is never replaced.
    if (struct stat st{};
        ::lstat(QFile::encodeName(target).constData(), &st) == 0 && !S_ISREG(st.st_mode))
        raise(QStringLiteral("%1 is not a regular file").arg(target));

    const QString lockPath = target + QStringLiteral(".lock");
    QLockFile lock(lockPath);
    lockStore(lock, lockPath, lockTimeoutMs);
    removeLeftovers(target, lockPath);

    // The atomic rename needs only the directory's permission; a file the
    // user made read-only stays as it is, and the save fails.
    if (const QFileInfo existing(target); existing.exists() && !existing.isWritable())
        raise(QStringLiteral("%1 is read-only").arg(target));

    // Another instance may have saved since we opened: merge into its file.
    StoreFile file = readStore(target, false);
    if (file.state == FileState::Unreadable)
        raise(QStringLiteral("cannot read %1: %2").arg(target, file.error));
    RegDocument doc = file.state == FileState::Ok ? file.doc : RegDocument{};

    const QString section = sectionPath(relative);
    RegKey* key = doc.findKey(section);
    if (!key) {
        doc.keys.append(RegKey{section, {}});
        key = &doc.keys.last();
    } else if (pending.isEmpty() && file.state == FileState::Ok) {
        return; // a key created meanwhile by someone else; nothing to add
    }
    mergeInto(key->values, pending);

    const QByteArray bytes = SerializeRegExport(doc);
    if (file.state == FileState::Ok && bytes == file.bytes)
        return; // nothing changes: the file keeps its inode and time

    if (file.state == FileState::Damaged)
        keepAside(target);

    // Written beside the target and renamed over it by hand: QSaveFile looks
    // for a link at the target's path once more when it opens, after the
    // checks above, and would write through one planted there meanwhile. A
    // rename replaces a link, it never follows it.
    QTemporaryFile out(target + QStringLiteral(".XXXXXX"));
    if (!out.open())
        raise(QStringLiteral("cannot write %1: %2").arg(target, out.errorString()));
    // A new store is for the user alone, as the temporary file is; a file
    // replaced keeps its permissions.
    if (file.state != FileState::Missing && ::fchmod(out.handle(), file.mode & 0777) != 0)
        raise(QStringLiteral("cannot set the permissions of %1: %2").arg(target, errnoText()));
    // A full disk must not replace the file with a short one.
    if (out.write(bytes) != bytes.size() || !out.flush() || out.error() != QFileDevice::NoError)
        raise(QStringLiteral("cannot write %1: %2").arg(target, out.errorString()));
    if (!syncData(out.handle()))
        raise(QStringLiteral("cannot sync %1: %2").arg(target, errnoText()));
    if (::rename(QFile::encodeName(out.fileName()).constData(),
                 QFile::encodeName(target).constData()) != 0)
        raise(QStringLiteral("cannot write %1: %2").arg(target, errnoText()));
    out.setAutoRemove(false);
    out.close();
    if (!syncFolder(QFileInfo(target).absolutePath()))
        raise(QStringLiteral("cannot sync the folder of %1: %2").arg(target, errnoText()));
}

RegistryStore::RegistryStore(QString filePath) : d(new Impl) {
    d->filePath = std::move(filePath);
}

RegistryStore::~RegistryStore() {
    delete d;
}

QString RegistryStore::defaultFilePath() {
    // Qt already falls back to ~/.config when XDG_CONFIG_HOME is unset or
    // empty; a relative value is not a valid base directory either.
    QString base = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    if (base.isEmpty() || QDir::isRelativePath(base))
        base = QDir::homePath() + QStringLiteral("/.config");
    return base + QStringLiteral("/Velmora/Huestrand.reg");
}

QString RegistryStore::filePath() const {
    return d->filePath;
}

void RegistryStore::setLockTimeout(int milliseconds) {
    d->lockTimeoutMs = milliseconds;
}

bool RegistryStore::keyExists(const QString& path) {
    const std::optional<QString> rel = d->resolve(path);
    if (!rel)
        return false;
    const StoreFile file = readStore(d->filePath, true);
    switch (file.state) {
    case FileState::Missing:
        return false;
    case FileState::Unreadable:
    case FileState::Damaged:
        return true; // so that opening it reports the damage
    case FileState::Ok:
        break;
    }
    return rel->isEmpty() || file.doc.hasKeyOrSubkey(sectionPath(*rel));
}

bool RegistryStore::openKeyReadOnly(const QString& path) {
    return d->openKey(path, false, false);
}

bool RegistryStore::openKey(const QString& path, bool create) {
    return d->openKey(path, true, create);
}

bool RegistryStore::valueExists(const QString& name) const {
    return d->open && d->find(name) != nullptr;
}

qint32 RegistryStore::readInteger(const QString& name) const {
    const std::optional<quint32> v = DwordOf(d->readable(name));
    if (!v)
        raise(QStringLiteral("value '%1' is not a DWORD").arg(name));
    return qint32(*v);
}

bool RegistryStore::readBool(const QString& name) const {
    return readInteger(name) != 0;
}

QString RegistryStore::readString(const QString& name) const {
    const std::optional<QString> v = StringOf(d->readable(name));
    if (!v)
        raise(QStringLiteral("value '%1' is not a string").arg(name));
    return *v;
}

void RegistryStore::deleteValue(const QString& name) {
    d->change(RegValue{name, kRegNone, {}}, true);
}

QStringList RegistryStore::valueNames() const {
    return d->open ? d->valueNames() : QStringList();
}

void RegistryStore::writeInteger(const QString& name, qint32 value) {
    d->change(MakeDwordValue(name, quint32(value)), false);
}

void RegistryStore::writeBool(const QString& name, bool value) {
    writeInteger(name, value ? 1 : 0);
}

void RegistryStore::writeString(const QString& name, const QString& value) {
    d->change(MakeStringValue(name, value), false);
}

void RegistryStore::closeKey() {
    d->close();
}

} // namespace huestrand
