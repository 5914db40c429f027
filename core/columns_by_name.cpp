/*
 * Resolves column names to field numbers through a format and reports what could not be taken. A
 * typed list is split into names, the names are sorted into chosen, lacking and beyond, and that
 * choice then yields either the field flags or the note about the names left out.
 */
#include "core/columns_by_name.h"

#include "core/platform/codec.h"
#include "core/texts.h"
#include "core/trimmed.h"

namespace morvane {

std::string columnOfField(const MessageFormat& format, int field) {
    // Fields count from 1 and columns from 0, so field 1 is columns[0]; the check also keeps 0 and
    // negatives out of the cast.
    if (field < 1 || static_cast<size_t>(field) > format.columns.size()) return {};
    return format.columns[static_cast<size_t>(field) - 1];
}

// Names keep the order asked, repeats included. With lastField 10, a name at field 10 is chosen
// and one at 12 goes to beyond.
ColumnChoice chooseColumns(const MessageFormat& format, const std::vector<std::string>& names, int lastField) {
    ColumnChoice c;
    for (const std::string& name : names) {
        const int field = fieldOfColumn(format, name);
        if (field == 0)
            c.lacking.push_back(name);
        else if (field > lastField)
            c.beyond.push_back({name, field, columnOfField(format, field)});
        else
            c.chosen.push_back({name, field, columnOfField(format, field)});
    }
    return c;
}

FieldFlags flagsOf(const ColumnChoice& choice) {
    FieldFlags flags;
    for (const ChosenColumn& c : choice.chosen)
        if (c.field >= 1 && c.field <= FieldFlags::kCount) flags[c.field] = 1;
    return flags;
}

std::vector<std::string> splitColumnList(std::string_view list) {
    std::vector<std::string> names;
    while (true) {
        const size_t comma = list.find(',');
        const std::string_view item = trimmed(list.substr(0, comma));
        if (!item.empty()) names.emplace_back(item);
        // Tested after the item is stored, so the last name, which has no comma behind it, is
        // kept.
        if (comma == std::string_view::npos) break;
        list.remove_prefix(comma + 1);
    }
    return names;
}

std::string columnChoiceNote(const ColumnChoice& choice, Language language) {
    std::vector<texts::BeyondColumn> beyond;
    for (const ChosenColumn& c : choice.beyond) beyond.push_back({c.name, c.column, c.field});
    return texts::columnChoiceNote(choice.lacking, beyond, language);
}

std::string columnList(const MessageFormat& format) {
    std::string list;
    for (size_t i = 0; i < format.columns.size(); ++i) list += (i ? ", " : "") + format.columns[i];
    return list;
}

}  // namespace morvane
