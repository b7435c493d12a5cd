#pragma once

class Clock;
class Database;
class Prompt;
class Settings;
struct Session;

// The services every window works with, built once in main() and passed by reference.
struct AppContext
{
    Database& db;
    Settings& settings;
    Session& session;
    Prompt& prompt;
    Clock& clock;
};
