#pragma once
// A JSON object described by a table of its keys, each with its meaning and
// the function that gives its value: the object written and the list of its
// keys for the help are both made from the table, so the help names exactly
// the keys written.

#include <QJsonObject>
#include <QJsonValue>

#include <vector>

struct JsonKey {
    int depth;  // 0: a key of the object, 1: of an object in it, and so on
    const char *name;
    const char *meaning;
};

template <class Facts>
struct JsonField {
    const char *name;
    const char *meaning;
    // Undefined leaves the key out of the object.
    QJsonValue (*value)(const Facts &facts);
    // For a key that holds an object (or an array of objects): that object's
    // keys, listed in the help below this one.
    std::vector<JsonKey> (*members)() = nullptr;
};

template <class Facts>
QJsonObject json_object(const std::vector<JsonField<Facts>> &fields, const Facts &facts)
{
    QJsonObject o;
    for (const JsonField<Facts> &field : fields) {
        const QJsonValue value = field.value(facts);
        if (!value.isUndefined())
            o.insert(QLatin1String(field.name), value);
    }
    return o;
}

// Every key of fields, in the order written, each followed by its members.
template <class Facts>
std::vector<JsonKey> json_keys(const std::vector<JsonField<Facts>> &fields)
{
    std::vector<JsonKey> keys;
    for (const JsonField<Facts> &field : fields) {
        keys.push_back({0, field.name, field.meaning});
        if (field.members) {
            for (JsonKey member : field.members()) {
                ++member.depth;
                keys.push_back(member);
            }
        }
    }
    return keys;
}
