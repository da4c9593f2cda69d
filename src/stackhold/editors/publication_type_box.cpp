/*
 * Collects all publication types before touching the box, so a read that throws leaves the entries
 * it already had in place.
 */
#include "publication_type_box.h"

#include "search/engine/publication_types.h"
#include "shared/grid/code_combo_box.h"

namespace folivar::editors {

void fillPublicationTypes(CodeComboBox& box, const db::Database& db)
{
    QList<std::pair<QString, QString>> entries;
    for (const search::PublicationType& type : search::ReadPublicationTypes(db))
        entries.append({type.code, type.description});
    box.setEntries(entries);
}

} // namespace folivar::editors
