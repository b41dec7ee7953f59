#include "store/RegistryStore.h"

#include "store/RegFile.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSaveFile>
#include <QStandardPaths>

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
    RegDocument doc;
    QString error;
};

StoreFile readStore(const QString& path) {
    StoreFile r;
    if (!QFileInfo::exists(path))
        return r;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        r.state = FileState::Unreadable;
        r.error = f.errorString();
        return r;
    }
    if (f.size() > kMaxFileSize) {
        r.state = FileState::Damaged;
        r.error = QStringLiteral("file too large");
        return r;
    }
    const QByteArray bytes = f.readAll();
    if (f.error() != QFileDevice::NoError) {
        r.state = FileState::Unreadable;
        r.error = f.errorString();
        return r;
    }
    RegParseError e;
    if (!ParseRegExport(bytes, r.doc, &e)) {
        r.state = FileState::Damaged;
        r.error = QStringLiteral("line %1: %2").arg(e.line).arg(e.message);
        return r;
    }
    r.state = FileState::Ok;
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

// The file a save must replace: a symlinked store stays a symlink.
QString resolveLinks(const QString& path) {
    QString target = QFileInfo(path).absoluteFilePath();
    for (int hops = 0; hops < 32; ++hops) {
        const QFileInfo fi(target);
        if (!fi.isSymLink())
            return target;
        target = fi.symLinkTarget();
    }
    raise(QStringLiteral("too many levels of symbolic links at %1").arg(path));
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
    QList<RegValue> pending;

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
        const RegValue* v = FindValue(pending, name);
        return v ? v : FindValue(snapshot, name);
    }

    const RegValue& readable(const QString& name) const {
        if (!open)
            raise(QStringLiteral("no key is open to read '%1'").arg(name));
        const RegValue* v = find(name);
        if (!v)
            raise(QStringLiteral("value '%1' does not exist").arg(name));
        return *v;
    }

    void write(const RegValue& value) {
        if (!open)
            raise(QStringLiteral("no key is open to write '%1'").arg(value.name));
        if (readOnly)
            raise(QStringLiteral("the key is open for reading only"));
        if (!IsStorableName(value.name))
            raise(QStringLiteral("invalid value name"));
        for (RegValue& v : pending) {
            if (v.name.compare(value.name, Qt::CaseInsensitive) == 0) {
                v = value;
                return;
            }
        }
        pending.append(value);
    }

    void reset() {
        open = false;
        readOnly = false;
        created = false;
        relative.clear();
        snapshot.clear();
        pending.clear();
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

    StoreFile file = readStore(filePath);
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

    QLockFile lock(target + QStringLiteral(".lock"));
    if (!lock.tryLock(lockTimeoutMs))
        raise(QStringLiteral("cannot lock %1").arg(target));

    // The atomic rename needs only the directory's permission; a file the
    // user made read-only stays as it is, and the save fails.
    if (const QFileInfo existing(target); existing.exists() && !existing.isWritable())
        raise(QStringLiteral("%1 is read-only").arg(target));

    // Another instance may have saved since we opened: merge into its file.
    StoreFile file = readStore(target);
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
    for (const RegValue& v : pending) {
        if (RegValue* old = key->findValue(v.name)) {
            old->type = v.type;
            old->data = v.data;
        } else {
            key->values.append(v);
        }
    }

    if (file.state == FileState::Damaged)
        keepAside(target);

    const QByteArray bytes = SerializeRegExport(doc);
    QSaveFile out(target);
    out.setDirectWriteFallback(false);
    if (!out.open(QIODevice::WriteOnly))
        raise(QStringLiteral("cannot write %1: %2").arg(target, out.errorString()));
    if (file.state == FileState::Missing &&
        !out.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner))
        raise(QStringLiteral("cannot restrict the permissions of %1").arg(target));
    if (out.write(bytes) != bytes.size() || !out.commit())
        raise(QStringLiteral("cannot write %1: %2").arg(target, out.errorString()));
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
    const StoreFile file = readStore(d->filePath);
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

void RegistryStore::writeInteger(const QString& name, qint32 value) {
    d->write(MakeDwordValue(name, quint32(value)));
}

void RegistryStore::writeBool(const QString& name, bool value) {
    writeInteger(name, value ? 1 : 0);
}

void RegistryStore::writeString(const QString& name, const QString& value) {
    d->write(MakeStringValue(name, value));
}

void RegistryStore::closeKey() {
    d->close();
}

} // namespace huestrand
