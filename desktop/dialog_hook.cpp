// The library's modal dialogs shown with Qt.
#include "desktop/dialog_hook.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QMap>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <string_view>

#include "quillmart/utility.h"

namespace qm::desktop {

namespace {

// One running dialog: its window, the library's procedure and its timers.
struct RunningDialog {
    // Points to the QDialog on Run's stack, so it is valid only while Run executes.
    QDialog* window = nullptr;
    QmDialogProc proc = nullptr;
    // Holds timers by the id given to SetTimer; each is created on first use and deleted when Run
    // returns.
    QMap<uint32_t, QTimer*> timers;
    // Only items a builder created can take text; SetItemText ignores any other id.
    QMap<int32_t, QLabel*> items;
};

// The dialogs the host runs now, by the handle the library sees.
struct DialogHostState {
    QMap<HWND, RunningDialog*> dialogs;
    // Handles count up from this value and are not reused within the process.
    HWND nextHandle = 0x7000;
};

DialogHostState& Host() {
    static DialogHostState state;
    return state;
}

RunningDialog* Find(HWND handle) { return Host().dialogs.value(handle, nullptr); }

// Builds the upload dialog: two status labels under IDC_FTPPUT_STATUS1 and IDC_FTPPUT_STATUS2,
// named Status1 and Status2, and a Cancel button that sends IDCANCEL to the procedure as
// WM_COMMAND.
void BuildFtpPut(RunningDialog& d, HWND handle) {
    QDialog* w = d.window;
    w->setObjectName("FtpPut");
    w->setWindowTitle("Upload Informaiton For Technical Support");
    auto* layout = new QVBoxLayout(w);
    layout->addWidget(new QLabel("Process"));
    for (int32_t item : {IDC_FTPPUT_STATUS1, IDC_FTPPUT_STATUS2}) {
        auto* label = new QLabel;
        label->setObjectName(QString("Status%1").arg(item - IDC_FTPPUT_STATUS1 + 1));
        label->setMinimumWidth(360);
        d.items[item] = label;
        layout->addWidget(label);
    }
    layout->addWidget(new QLabel("The open HTML file, your Mercant ID and the Plugin version number"));
    layout->addWidget(new QLabel("will be uploaded to Quillmart."));
    auto* cancel = new QPushButton("Cancel");
    cancel->setObjectName("Cancel");
    layout->addWidget(cancel, 0, Qt::AlignRight);
    // The window is the context object, so the connection ends when the window is destroyed at the
    // end of Run.
    QObject::connect(cancel, &QPushButton::clicked, w, [&d, handle] {
        d.proc(handle, WM_COMMAND, IDCANCEL, 0);
    });
}

int32_t Run(void*, HWND owner, const char* name, QmDialogProc proc, intptr_t param) {
    (void)owner;
    DialogHostState& host = Host();
    // Post-increment: the first dialog gets 0x7000 and the next 0x7001.
    HWND handle = host.nextHandle++;
    RunningDialog dialog;
    QDialog window(QApplication::activeWindow());
    dialog.window = &window;
    dialog.proc = proc;
    window.setObjectName(QString::fromLatin1(name ? name : ""));
    if (name && std::string_view(name) == "FtpPut") BuildFtpPut(dialog, handle);
    // Registered before WM_INITDIALOG, so the procedure can already set item text, start timers or
    // end the dialog through the handle.
    host.dialogs[handle] = &dialog;
    proc(handle, WM_INITDIALOG, 0, param);
    int32_t result = window.result();
    // If the procedure ends the dialog during WM_INITDIALOG, "ended" is set and exec is skipped;
    // Run then returns the result EndDialog set without showing the window.
    if (host.dialogs.contains(handle) && !window.property("ended").toBool()) result = window.exec();
    // The timers have no parent, so they are deleted here by hand, before the handle is
    // unregistered.
    for (QTimer* timer : dialog.timers) delete timer;
    host.dialogs.remove(handle);
    return result;
}

void SetItemText(void*, HWND handle, int32_t item, const char* text) {
    RunningDialog* d = Find(handle);
    if (d && d->items.contains(item)) d->items[item]->setText(QString::fromLatin1(text ? text : ""));
}

void SetTimer(void*, HWND handle, uint32_t id, uint32_t milliseconds) {
    RunningDialog* d = Find(handle);
    if (!d) return;
    // operator[] inserts a null entry for a new id, so the first call creates the timer and later
    // calls restart it with the new interval.
    QTimer*& timer = d->timers[id];
    if (!timer) {
        timer = new QTimer;
        // The timer repeats until KillTimer or EndDialog stops it, and each tick sends WM_TIMER
        // with its id.
        QObject::connect(timer, &QTimer::timeout, d->window, [d, handle, id] {
            d->proc(handle, WM_TIMER, id, 0);
        });
    }
    timer->start(static_cast<int>(milliseconds));
}

void KillTimer(void*, HWND handle, uint32_t id) {
    RunningDialog* d = Find(handle);
    if (d && d->timers.contains(id)) d->timers[id]->stop();
}

void PostCommand(void*, HWND handle, uint32_t command) {
    RunningDialog* d = Find(handle);
    if (!d) return;
    // Posted: runs from the event loop, before later timer ticks.
    QTimer::singleShot(0, d->window, [d, handle, command] {
        d->proc(handle, WM_COMMAND, command, 0);
    });
}

// Stops every timer so no WM_TIMER reaches the procedure after the end. It also sets "ended", so
// Run does not call exec for a dialog ended during initialisation.
void EndDialog(void*, HWND handle, int32_t result) {
    RunningDialog* d = Find(handle);
    if (!d) return;
    for (QTimer* timer : d->timers) timer->stop();
    d->window->setProperty("ended", true);
    d->window->setResult(result);
    // done makes a running exec return `result`; the setResult call before it covers a dialog
    // whose exec has not started.
    d->window->done(result);
}

}  // namespace

// The host table is static, so the pointer handed to `set` stays valid for the life of the
// process; the context passed with it is null.
void InstallDialogHookWith(DialogHookSetter set) {
    static const QmDialogHost host = {&Run, &SetItemText, &SetTimer, &KillTimer, &PostCommand,
                                      &EndDialog};
    set(&host, nullptr);
}

}  // namespace qm::desktop
