#pragma once

#include <QString>

#include <filesystem>

class QQuickWindow;

namespace ormelin::app {

class RootViewModel;

// Whether the window is better drawn by Qt Quick's own software renderer than through
// OpenGL: nothing chose a renderer (`rendererChosen`: QT_QUICK_BACKEND or QSG_RHI_BACKEND
// set), the platform plugin draws with OpenGL (xcb, wayland, eglfs; offscreen and the like
// draw in software already), and `devices` (/dev) holds no graphics device that OpenGL
// could use: no DRI render node the process may open, no NVIDIA device. OpenGL there is
// Mesa's rasteriser on the processor (llvmpipe), which maps its compiler (about 55 MB of
// it resident) and a thread per processor; the software renderer draws the same scene with
// QPainter for a small part of that memory.
bool prefersSoftwareRenderer(const QString& platformName, bool rendererChosen, const std::filesystem::path& devices);

// Sets the software renderer when prefersSoftwareRenderer says so for this process. Call
// once the application object exists, before the first window is made.
void chooseRenderer();

// Hands the memory that the allocator keeps free back to the system once the window has
// drawn its first frame, and again each time a module's screen has been shown and the one
// before it released (with the compiled QML types that no screen on show uses). Start-up
// and a screen's construction free far more than they keep.
void releaseFreedMemory(QQuickWindow* window, RootViewModel* root);

}  // namespace ormelin::app
