/*
 * Describes the TXYZPlot widget to Qt Designer and creates instances of it for forms. Designer
 * reads the texts, the header name and the XML to list the widget and write the form, and calls
 * createWidget for each one placed.
 */
#include "TXYZPlotPlugin.h"

#include "Txyzplot.h"

#include <QIcon>

TXYZPlotPlugin::TXYZPlotPlugin(QObject* parent) : QObject(parent) {}

QString TXYZPlotPlugin::name() const
{
    return QStringLiteral("TXYZPlot");
}

QString TXYZPlotPlugin::group() const
{
    return QStringLiteral("Additional");
}

QString TXYZPlotPlugin::toolTip() const
{
    return QStringLiteral("3-D point plot");
}

QString TXYZPlotPlugin::whatsThis() const
{
    return QStringLiteral("Draws sets of 3-D points as markers, polylines, meshes or surfaces in a box "
                          "that the user can turn, pan and zoom with the mouse.");
}

QString TXYZPlotPlugin::includeFile() const
{
    return QStringLiteral("Txyzplot.h");
}

QIcon TXYZPlotPlugin::icon() const
{
    return {};
}

bool TXYZPlotPlugin::isContainer() const
{
    return false;
}

QWidget* TXYZPlotPlugin::createWidget(QWidget* parent)
{
    // Qt's parent-child ownership applies: the parent deletes the widget.
    return new TXYZPlot(parent);
}

bool TXYZPlotPlugin::isInitialized() const
{
    return Initialized;
}

void TXYZPlotPlugin::initialize(QDesignerFormEditorInterface*)
{
    Initialized = true;
}

QString TXYZPlotPlugin::domXml() const
{
    // The class attribute must equal what name() returns, or Designer cannot match the XML to this
    // plugin. The geometry is the size of a newly dropped widget.
    return QStringLiteral(
        "<ui language=\"c++\">\n"
        " <widget class=\"TXYZPlot\" name=\"XYZPlot1\">\n"
        "  <property name=\"geometry\">\n"
        "   <rect><x>0</x><y>0</y><width>200</width><height>150</height></rect>\n"
        "  </property>\n"
        " </widget>\n"
        "</ui>\n");
}
