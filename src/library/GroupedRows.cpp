/*
 * Builds and splits paragraf row keys: 75023, 401 and 0 give P750234010; a key not ten characters
 * long parses to nullopt.
 */
#include "library/GroupedRows.h"

namespace grouped {

std::optional<ParKey> ParKey::parse(const QString& key)
{
    if (key.size() != 10 || !key.startsWith(u'P') || !key.at(9).isDigit())
        return std::nullopt;
    return ParKey{key.mid(1, 5), key.mid(6, 3), std::int16_t(key.at(9).digitValue())};
}

QString parKey(const QString& subSymbol, const QString& parSymbol, std::int16_t sufix)
{
    return u'P' + subSymbol + parSymbol + QString::number(sufix);
}

}  // namespace grouped
