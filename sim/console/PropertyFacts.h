// What each property of the controller is behind its READ and WRITE: passed
// through to a service, kept in the controller's memory, stored in a
// configuration file, or fixed; the service functions its getter and setter
// call, the service events that refresh or notify it, the keys it is stored
// under and the codes its values take. One row per property; `describe`
// answers it beside the meta-object's own facts.
#pragma once

#include <QJsonObject>
#include <QString>

namespace console {

struct StoredKey
{
    const char* file; // null: no key
    const char* section;
    const char* key;
    bool written;     // false: the plug-in only reads it
    const char* when; // what writes (or reads) it
};

struct PropertyFacts
{
    const char* name;
    const char* kind;   // "pass-through", "cached", "persisted" or "fixed"
    const char* member; // the member that holds the value, or null
    const char* reads;  // "service:function ..." that a READ calls
    const char* writes; // "service:function ..." that a WRITE calls
    const char* events; // "service:event ..." that refresh the value or notify it
    const char* how;    // one sentence on where the value comes from
    StoredKey stored[2];
    const char* codes; // "value=meaning;..." where the values have fixed meanings; a quoted value is a text
};

// The row of a property, or null when it has none.
const PropertyFacts* propertyFacts(const QString& name);
int propertyFactsCount();
const PropertyFacts& propertyFactsAt(int index);

// The row as `describe` answers it.
QJsonObject propertyFactsJson(const PropertyFacts& facts);

} // namespace console
