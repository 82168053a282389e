// The Designer plugin loads, offers TXYZPlot in "Additional" and creates a
// working plot whose published properties Designer can list.

#include "XYZPlotTypes.h"

#include <QMetaProperty>
#include <QPluginLoader>
#include <QTest>
#include <QtUiPlugin/QDesignerCustomWidgetInterface>
#include <memory>

class TestXYZPlotDesigner : public QObject {
    Q_OBJECT

private slots:
    void pluginOffersThePlot();
};

void TestXYZPlotDesigner::pluginOffersThePlot()
{
    QPluginLoader loader(QStringLiteral(XYZPLOT_DESIGNER_PLUGIN));
    QObject* instance = loader.instance();
    QVERIFY2(instance != nullptr, qPrintable(loader.errorString()));
    auto* plugin = qobject_cast<QDesignerCustomWidgetInterface*>(instance);
    QVERIFY(plugin != nullptr);
    QCOMPARE(plugin->name(), QStringLiteral("TXYZPlot"));
    QCOMPARE(plugin->group(), QStringLiteral("Additional"));
    QCOMPARE(plugin->includeFile(), QStringLiteral("Txyzplot.h"));
    QVERIFY(plugin->domXml().contains(QStringLiteral("class=\"TXYZPlot\"")));
    QVERIFY(!plugin->isContainer());

    std::unique_ptr<QWidget> widget(plugin->createWidget(nullptr));
    // The plugin carries its own copy of the plot's code, so the widget is
    // reached through its meta-object, as Designer reaches it.
    QWidget* plot = widget.get();
    const QMetaObject* meta = plot->metaObject();
    QCOMPARE(QString::fromLatin1(meta->className()), QStringLiteral("TXYZPlot"));
    QCOMPARE(plot->size(), QSize(200, 150));
    // Enums list their keys; writes go through the setters.
    const QMetaProperty axisStyle = meta->property(meta->indexOfProperty("AxisStyle"));
    QVERIFY(axisStyle.isEnumType());
    QCOMPARE(QString::fromLatin1(axisStyle.enumerator().valueToKey(asBoxAndPlane)), QStringLiteral("asBoxAndPlane"));
    QVERIFY(plot->setProperty("PointSize", 25));
    QCOMPARE(plot->property("PointSize").toInt(), 10);
}

QTEST_MAIN(TestXYZPlotDesigner)
#include "tst_xyzplotdesigner.moc"
