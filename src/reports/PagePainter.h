#pragma once
// Paints pages of a TPageModel onto any QPainter device (a widget, a QPrinter, a QPdfWriter, a QImage) at any
// scale. A font keeps its size relative to the page: painted at half the scale, it is half as high.
#include "reports/PageModel.h"

class QPagedPaintDevice;
class QPainter;

class TPagePainter {
public:
    // scale: device pixels per model pixel; the painter paints with its current transformation times scale.
    static void Paint(QPainter& painter, const TPage& page, double modelDpi, double scale = 1.0);
    // Paints every page of the model on the painter's paged device, a new device page before each page but the
    // first, each page scaled to the device's resolution.
    static void PaintAll(QPainter& painter, QPagedPaintDevice& device, const TPageModel& model);
};
