#ifndef TARVO_CONSOLE_QT_GLUE_QT_H
#define TARVO_CONSOLE_QT_GLUE_QT_H

/// The application's delegate: program thread, termination and About panel.
namespace Glue {

/// Starts the detached program thread once the event loop runs.
void applicationDidFinishLaunching();
/// The program thread's whole life: the body, the closing prompt, the finished mark.
void studentMain();
/// On the UI thread: the run is finished; RETURN then ends the process with status. A crash's status
/// (crash true) replaces any other, even once the run is finished.
void programFinished(int status, bool crash = false);
/// Records a headless run, begins termination and closes the UI side of the three pipes.
void applicationWillTerminate();
/// Opens the About panel with the library's build date.
void showAbout();
/// Hides the application's windows (iconifies them).
void hide();
/// Ends the application with status 0 (see terminateWithStatus).
[[noreturn]] void terminate();
/// Ends the application: applicationWillTerminate, then the ending endConsoleRun chooses, with the given status.
[[noreturn]] void terminateWithStatus(int status);

}  // namespace Glue

#endif
