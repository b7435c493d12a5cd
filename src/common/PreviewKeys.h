#pragma once

class QPrintPreviewWidget;
class QWidget;

// The keys of every print preview: Ctrl+plus (or Ctrl+=) and Ctrl+minus zoom, Page Up and
// Page Down turn to the previous and next page. They act while the focus is within scope.
class PreviewKeys
{
public:
    static void install(QPrintPreviewWidget* view, QWidget* scope);
};
