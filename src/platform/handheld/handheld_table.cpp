#include "handheld_table.h"

#include <shapefil.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <filesystem>
#include <memory>
#include <system_error>

namespace folivar::handheld {

namespace {

struct CloseTable {
    void operator()(DBFInfo* handle) const { DBFClose(handle); }
};
using TableHandle = std::unique_ptr<DBFInfo, CloseTable>;

const char AccNoField[] = "AccNo";
const char DateField[] = "Date";

void setError(QString* error, const QString& text)
{
    if (error)
        *error = text;
}

// The field of that name, in any letter case; -1 when there is none.
int fieldIndex(DBFHandle table, const char* name)
{
    const QString wanted = QString::fromLatin1(name);
    for (int i = 0; i < DBFGetFieldCount(table); ++i) {
        char fieldName[XBASE_FLDNAME_LEN_READ + 1] = {};
        DBFGetFieldInfo(table, i, fieldName, nullptr, nullptr);
        if (QString::fromLatin1(fieldName).compare(wanted, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

// shapelib hands back its own buffer, reused by the next read: copied here.
QString readText(DBFHandle table, int record, int field)
{
    if (DBFIsAttributeNULL(table, record, field))
        return {};
    return QString::fromLatin1(DBFReadStringAttribute(table, record, field)).trimmed();
}

// The records the file holds whole, however many its header claims: a
// header may promise more than was ever written.
int recordsHeld(DBFHandle table, const QString& path)
{
    const qint64 size = QFileInfo(path).size();
    if (table->nRecordLength <= 0 || size <= table->nHeaderLength)
        return 0;
    const qint64 whole = (size - table->nHeaderLength) / table->nRecordLength;
    return int(std::min<qint64>(whole, DBFGetRecordCount(table)));
}

} // namespace

std::optional<HandheldTable> readHandheldTable(const QString& path, QString* error)
{
    const TableHandle table(DBFOpen(QFile::encodeName(path).constData(), "rb"));
    if (!table) {
        setError(error, QStringLiteral("The table %1 cannot be read").arg(QDir::toNativeSeparators(path)));
        return std::nullopt;
    }
    const int accNo = fieldIndex(table.get(), AccNoField);
    const int date = fieldIndex(table.get(), DateField);
    if (accNo < 0 || date < 0 || DBFGetNativeFieldType(table.get(), date) != 'D') {
        setError(error, QStringLiteral("The table %1 has no text field AccNo and date field Date")
                            .arg(QDir::toNativeSeparators(path)));
        return std::nullopt;
    }
    HandheldTable result;
    int width = 0;
    DBFGetFieldInfo(table.get(), accNo, nullptr, &width, nullptr);
    result.accNoWidth = std::max(width, 1);
    const int records = recordsHeld(table.get(), path);
    for (int record = 0; record < records; ++record) {
        // A record that cannot be read ends the table.
        if (!DBFReadTuple(table.get(), record))
            break;
        if (DBFIsRecordDeleted(table.get(), record))
            continue;
        HandheldRow row;
        row.accNo = readText(table.get(), record, accNo);
        row.date = QDate::fromString(readText(table.get(), record, date), QStringLiteral("yyyyMMdd"));
        result.rows.append(row);
    }
    return result;
}

bool writeHandheldTable(const QString& path, const HandheldTable& table, QString* error)
{
    // shapelib puts ".dbf" in place of whatever follows the last dot of a new
    // file's name, so the temporary name has no dot of its own.
    const QString base = QFileInfo(path).absoluteDir().filePath(
        QStringLiteral("flvst_writing_%1").arg(QCoreApplication::applicationPid()));
    const QString written = base + QStringLiteral(".dbf");
    const QString failed = QStringLiteral("The table %1 cannot be written").arg(QDir::toNativeSeparators(path));
    {
        const TableHandle out(DBFCreate(QFile::encodeName(base).constData()));
        if (!out) {
            setError(error, failed);
            return false;
        }
        bool ok = DBFAddField(out.get(), AccNoField, FTString, table.accNoWidth, 0) == 0
               && DBFAddNativeFieldType(out.get(), DateField, 'D', 8, 0) == 1;
        for (int record = 0; ok && record < table.rows.size(); ++record) {
            const HandheldRow& row = table.rows[record];
            ok = DBFWriteStringAttribute(out.get(), record, 0, row.accNo.toLatin1().constData()) != 0;
            if (ok && row.date.isValid()) {
                // A date field takes its eight digits as they stand; the
                // string writer would store a number there.
                QByteArray digits = row.date.toString(QStringLiteral("yyyyMMdd")).toLatin1();
                ok = DBFWriteAttributeDirectly(out.get(), record, 1, digits.data()) != 0;
            } else if (ok) {
                ok = DBFWriteNULLAttribute(out.get(), record, 1) != 0;
            }
        }
        if (!ok) {
            QFile::remove(written);
            setError(error, failed);
            return false;
        }
    }
    std::error_code code;
    std::filesystem::rename(QFile::encodeName(written).toStdString(), QFile::encodeName(path).toStdString(), code);
    if (code) {
        QFile::remove(written);
        setError(error, failed);
        return false;
    }
    return true;
}

} // namespace folivar::handheld
