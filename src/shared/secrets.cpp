/*
 * Turns a secret into a self-describing text and checks a candidate against such a text. Hashing
 * and checking run the same derivation. The stored text carries its own iteration count and salt,
 * so a check repeats the work with the values that were used for hashing.
 */
#include "secrets.h"

#include <QCryptographicHash>
#include <QPasswordDigestor>
#include <QRandomGenerator>
#include <QStringList>

namespace folivar {

namespace {

// Applies to new hashes only: verifySecret takes the count from the stored text, so older hashes
// stay valid when this changes.
constexpr int Iterations = 60000;
// Changing this makes every older hash fail, because sameBytes refuses arrays of different length.
constexpr int KeyLength = 32;
const QString Scheme = QStringLiteral("pbkdf2-sha256");

QByteArray derive(const QString& secret, const QByteArray& salt, int iterations)
{
    return QPasswordDigestor::deriveKeyPbkdf2(QCryptographicHash::Sha256, secret.toUtf8(), salt, iterations, KeyLength);
}

// Compares in a time that does not depend on where the first difference is.
bool sameBytes(const QByteArray& a, const QByteArray& b)
{
    if (a.size() != b.size())
        return false;
    unsigned char difference = 0;
    for (qsizetype i = 0; i < a.size(); ++i)
        difference |= static_cast<unsigned char>(a[i] ^ b[i]);
    return difference == 0;
}

} // namespace

QString hashSecret(const QString& secret)
{
    QByteArray salt(16, Qt::Uninitialized);
    // Filled in 32-bit words, so the salt size must stay a multiple of 4: 16 bytes make 4 words.
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(salt.data()), salt.size() / 4);
    return QStringList{Scheme, QString::number(Iterations), QString::fromLatin1(salt.toBase64()),
                       QString::fromLatin1(derive(secret, salt, Iterations).toBase64())}
        .join(u'$');
}

bool verifySecret(const QString& secret, const QString& stored)
{
    const QStringList parts = stored.split(u'$');
    if (parts.size() != 4 || parts[0] != Scheme)
        return false;
    bool ok = false;
    const int iterations = parts[1].toInt(&ok);
    if (!ok || iterations < 1)
        return false;
    const QByteArray salt = QByteArray::fromBase64(parts[2].toLatin1());
    const QByteArray expected = QByteArray::fromBase64(parts[3].toLatin1());
    return !salt.isEmpty() && sameBytes(derive(secret, salt, iterations), expected);
}

} // namespace folivar
