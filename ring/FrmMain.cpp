#include "ring/FrmMain.h"

// Placeholder until the ring window lands: a hidden window that keeps the process alive.
FrmMain::FrmMain(QWidget* parent) : QWidget(parent) {}
FrmMain::~FrmMain() = default;
void FrmMain::Load() {}
void FrmMain::InitMsg(bool, const QString&, int, int, qint32, const QString&, int) {}
