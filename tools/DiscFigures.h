#pragma once

// Figures drawn as vectors into a PDF page: a stratigraphic column, a bedrock
// map and a surficial map with legends, and charts. Each draws inside `frame`
// and takes its shapes from `rng`, so a given seed always gives the same figure.

#include "DiscArt.h"

#include <QPainter>
#include <QRectF>
#include <QString>

void drawColumn(QPainter &p, const QRectF &frame, DiscArt::Rng &rng);
void drawBedrockMap(QPainter &p, const QRectF &frame, DiscArt::Rng &rng, bool occurrences);
void drawSurficialMap(QPainter &p, const QRectF &frame, DiscArt::Rng &rng);

enum class ChartKind { Bars, Scatter, Profile };
void drawChart(QPainter &p, const QRectF &frame, DiscArt::Rng &rng, ChartKind kind,
               const QString &xTitle, const QString &yTitle);
