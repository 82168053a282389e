#include "ObjectCount.h"

namespace {

// QObject::receivers is protected: its address taken here is a pointer to a member of
// QObject, callable on any object.
struct Receivers : QObject {
    static int Of(const QObject *object, const QByteArray &signal)
    {
        return (object->*(&Receivers::receivers))(signal.constData());
    }
};

int ConnectionsOf(const QObject *object)
{
    int connections = 0;
    const QMetaObject *meta = object->metaObject();
    for (int i = 0; i < meta->methodCount(); ++i) {
        const QMetaMethod method = meta->method(i);
        if (method.methodType() == QMetaMethod::Signal)
            connections += Receivers::Of(object, "2" + method.methodSignature()); // as SIGNAL() writes it
    }
    return connections;
}

} // namespace

ObjectCount CountUnder(const QObject *root)
{
    ObjectCount count;
    const QList<QObject *> objects = root->findChildren<QObject *>();
    count.objects = 1 + int(objects.size());
    count.connections = ConnectionsOf(root);
    for (const QObject *object : objects)
        count.connections += ConnectionsOf(object);
    return count;
}
