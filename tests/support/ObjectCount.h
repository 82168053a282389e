#pragma once
// Objects and signal connections under a root object, for checks that nothing is left
// behind per use: a QObject parented to the application or a window, or a connection
// made to one of them, is missed by widget counts and is too small for memory figures.

#include <QMetaMethod>
#include <QObject>

struct ObjectCount {
    int objects = 0;     // the root and every object under it
    int connections = 0; // receivers of every signal of those objects
    friend bool operator==(const ObjectCount &, const ObjectCount &) = default;
};

ObjectCount CountUnder(const QObject *root);
