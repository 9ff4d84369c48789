#pragma once

// What the host program and the application library exchange: plain C, so
// neither frees what the other owns.
class QWidget;

extern "C" {

struct SelvoEngineHost {
    int argc;                 // entry arguments, without the program name
    const char* const* argv;  // UTF-8
    QWidget* view;            // the window the application fills
    void* hostContext;
    void (*firstFrame)(void* hostContext);         // the window may be shown
    void (*failed)(void* hostContext, int code);  // the view cannot start
    // Filled in by the application: hands it a link a later start passed on.
    void* appContext;
    void (*deliverLink)(void* appContext, const char* url);
};

// The application's entry: starts the start-up sequence and returns at once;
// non-zero when it cannot start at all.
typedef int (*SelvoAppMain)(SelvoEngineHost* host);

}
