#pragma once

// Qt's own Japanese texts for the standard dialogs (file and folder choosers, colour and font
// choosers, context menus of text boxes). Needs the application object; without the
// translation files Qt keeps its English.
void LoadQtTranslations();
