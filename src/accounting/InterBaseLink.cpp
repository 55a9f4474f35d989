/*
 * Encrypts and decrypts the password carried in a connection text, and takes such a text apart.
 * Protecting and unprotecting share one key row in the properties table, reached through the
 * application's data connection: the first may create the row, the second only reads it. parse
 * leaves the password as stored, so a caller passes it through unprotectPassword before opening a
 * database.
 */
#include "accounting/InterBaseLink.h"

#include "library/AppState.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/interbase/IbConnection.h"
#include "platform/registry/RegistryHelper.h"

#include <QByteArray>
#include <QStringList>
#include <openssl/evp.h>
#include <openssl/rand.h>

namespace InterBaseLink {

namespace {

const QString KeyRow = QStringLiteral("InterBasePasswordKey");
const QString Prefix = QStringLiteral("ibp1:");
constexpr int KeySize = 32;
constexpr int NonceSize = 12;
constexpr int TagSize = 16;

// This alphabet is letters, digits, "-" and "_", so an encoded value never holds the ";" that ends
// a part of a connection text.
constexpr auto Base64 = QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals;

QByteArray randomBytes(int n)
{
    QByteArray b(n, '\0');
    if (RAND_bytes(reinterpret_cast<unsigned char*>(b.data()), n) != 1)
        throw db::DbError(db::err::Generic, 0, QStringLiteral("Nie można wylosować klucza ochrony hasła."));
    return b;
}

// Looks for the key row and, when create is set and no usable key is found, inserts a new one and
// reads again instead of returning its own. With create false an unusable or absent key gives an
// empty array.
QByteArray storedKey(AppState& app, bool create)
{
    db::Connection& c = *app.dataConnection;
    const db::Value v = c.scalar(QStringLiteral("select prop_value from properties where prop_name=? order by prop_id"), {KeyRow});
    if (!v.isNull()) {
        const QByteArray key = QByteArray::fromBase64(v.toString().toLatin1(), Base64);
        // The cipher calls receive the key as a bare pointer and read 32 bytes from it, so the
        // length has to be tested here.
        if (key.size() == KeySize)
            return key;
    }
    if (!create)
        return {};
    const QByteArray key = randomBytes(KeySize);
    c.execute(QStringLiteral("insert into properties (prop_name, prop_value) values (?, ?)"),
              {KeyRow, QString::fromLatin1(key.toBase64(Base64))});
    // Another copy may have made its key at the same moment: the first row is everyone's.
    return storedKey(app, false);
}

}  // namespace

bool isProtected(const QString& value) { return value.startsWith(Prefix); }

// The text is the prefix and then nonce, cipher text and tag encoded together: a password of 8
// bytes makes 12 + 8 + 16 = 36 bytes, written as 48 characters. The result differs at each call,
// so two protected texts cannot be compared to see whether the passwords match. A failing cipher
// step throws; the clear password is never returned in its place.
QString protectPassword(AppState& app, const QString& password)
{
    const QByteArray key = storedKey(app, true);
    // GCM must not meet the same nonce twice under one key, so a new one is drawn for each call.
    const QByteArray nonce = randomBytes(NonceSize);
    const QByteArray plain = password.toUtf8();
    // GCM output is as long as its input; the spare 16 bytes are cut off by the truncate below.
    QByteArray cipher(plain.size() + 16, '\0');
    QByteArray tag(TagSize, '\0');
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    int len = 0, total = 0;
    // Each step runs only if the earlier ones succeeded, and every path reaches the one
    // EVP_CIPHER_CTX_free, which accepts null.
    bool ok = ctx && EVP_EncryptInit_ex(ctx, EVP_aes_256_gcm(), nullptr,
                                        reinterpret_cast<const unsigned char*>(key.constData()),
                                        reinterpret_cast<const unsigned char*>(nonce.constData())) == 1;
    ok = ok && EVP_EncryptUpdate(ctx, reinterpret_cast<unsigned char*>(cipher.data()), &len,
                                 reinterpret_cast<const unsigned char*>(plain.constData()), int(plain.size())) == 1;
    total = len;
    ok = ok && EVP_EncryptFinal_ex(ctx, reinterpret_cast<unsigned char*>(cipher.data()) + total, &len) == 1;
    total += len;
    // The tag can be read only after the final step has run.
    ok = ok && EVP_CIPHER_CTX_ctrl(ctx, EVP_CTRL_GCM_GET_TAG, TagSize, tag.data()) == 1;
    EVP_CIPHER_CTX_free(ctx);
    if (!ok)
        throw db::DbError(db::err::Generic, 0, QStringLiteral("Nie można zabezpieczyć hasła."));
    cipher.truncate(total);
    return Prefix + QString::fromLatin1((nonce + cipher + tag).toBase64(Base64));
}

// Without the prefix, without a key, when too short or when the tag does not match, the value
// comes back unchanged and no error is raised.
QString unprotectPassword(AppState& app, const QString& value)
{
    if (!isProtected(value))
        return value;
    const QByteArray raw = QByteArray::fromBase64(value.mid(Prefix.size()).toLatin1(), Base64);
    // No key is created here: a new one could not open a text made under another.
    const QByteArray key = storedKey(app, false);
    // Nonce and tag take 28 bytes together; with fewer, the cuts below would overlap.
    if (key.isEmpty() || raw.size() < NonceSize + TagSize)
        return value;
    const QByteArray nonce = raw.left(NonceSize);
    const QByteArray tag = raw.right(TagSize);
    const QByteArray cipher = raw.mid(NonceSize, raw.size() - NonceSize - TagSize);
    QByteArray plain(cipher.size() + 16, '\0');
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    int len = 0, total = 0;
    bool ok = ctx && EVP_DecryptInit_ex(ctx, EVP_aes_256_gcm(), nullptr,
                                        reinterpret_cast<const unsigned char*>(key.constData()),
                                        reinterpret_cast<const unsigned char*>(nonce.constData())) == 1;
    ok = ok && EVP_DecryptUpdate(ctx, reinterpret_cast<unsigned char*>(plain.data()), &len,
                                 reinterpret_cast<const unsigned char*>(cipher.constData()), int(cipher.size())) == 1;
    total = len;
    // The tag has to be set before the final step, which compares it; until that succeeds the
    // decrypted bytes must not be used.
    ok = ok && EVP_CIPHER_CTX_ctrl(ctx, EVP_CTRL_GCM_SET_TAG, TagSize, const_cast<char*>(tag.constData())) == 1;
    ok = ok && EVP_DecryptFinal_ex(ctx, reinterpret_cast<unsigned char*>(plain.data()) + total, &len) == 1;
    total += len;
    EVP_CIPHER_CTX_free(ctx);
    // A value that only looks protected (a password that happens to begin so) is a clear one.
    if (!ok)
        return value;
    plain.truncate(total);
    return QString::fromUtf8(plain);
}

QString defaultPassword()
{
    const QString v = RegistryHelper().read(QStringLiteral("interbaseDefaultPassword"));
    return v.isEmpty() ? QStringLiteral("pendolari") : v;
}

// Parts without "=" and unknown keys are skipped. Only the first "=" divides, so "password=a=b"
// gives "a=b".
Parts parse(const QString& connectionText)
{
    Parts p;
    const QStringList parts = connectionText.split(u';');
    for (const QString& part : parts) {
        const qsizetype eq = part.indexOf(u'=');
        if (eq < 0)
            continue;
        const QString key = part.left(eq).trimmed().toLower();
        const QString value = part.mid(eq + 1).trimmed();
        if (key == QStringLiteral("location"))
            p.location = value;
        else if (key == QStringLiteral("data source"))
            p.dataSource = value;
        else if (key == QStringLiteral("user id"))
            p.user = value;
        else if (key == QStringLiteral("password"))
            p.password = value;
    }
    return p;
}

QString databaseName(const Parts& parts)
{
    return parts.location.isEmpty() ? parts.dataSource : parts.location + u':' + parts.dataSource;
}

// The catalogue keeps unquoted names in capitals, hence B_KSIEGA, and pads them with blanks;
// without the trim they would not match the words of a typed condition.
QStringList bookColumns(ib::Connection& ib)
{
    QStringList columns;
    for (const ib::Row& r : ib.select(QStringLiteral(
             "select trim(rdb$field_name) from rdb$relation_fields where rdb$relation_name = 'B_KSIEGA'")))
        columns << r[0].toString();
    return columns;
}

}  // namespace InterBaseLink
