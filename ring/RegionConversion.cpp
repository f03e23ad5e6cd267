/*
 * Returns an empty region or no value for every picture or run list, reading no argument.
 */
#include "ring/RegionConversion.h"

// Placeholder until region conversion lands.
QRegion PictureToRegion(const QImage&, QRgb, int, int, int, int) { return {}; }
std::optional<QRegion> IconToRegion(const QImage&) { return std::nullopt; }
std::optional<QRegion> RunsToRegion(const QList<Run>&) { return std::nullopt; }
