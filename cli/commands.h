// The commands of the quillmart tool. Each returns the exit code: 0 done, 1 the operation
// refused, 2 bad usage or unreadable input.
#pragma once

#include <array>

#include "cli/commands/help_texts.h"

namespace qm::cli {

struct Command {
    const char* name;
    const char* usage;    // the arguments, for --help
    const char* summary;
    int (*run)(int argc, char** argv);  // argv[0] is the command's name
    std::array<const char*, 4> help{};  // the option list and notes printed by --help, in order
};

int RunScan(int argc, char** argv);
int RunService(int argc, char** argv);
int RunRead(int argc, char** argv);
int RunCheck(int argc, char** argv);
int RunConvert(int argc, char** argv);
int RunCleanup(int argc, char** argv);
int RunImport(int argc, char** argv);
int RunLearn(int argc, char** argv);
int RunReg(int argc, char** argv);
int RunAdd(int argc, char** argv);
int RunCheckout(int argc, char** argv);
int RunRemove(int argc, char** argv);
int RunEdit(int argc, char** argv);
int RunAudit(int argc, char** argv);

inline constexpr Command kCommands[] = {
    {"scan", "PAGE [--json] [--yes|--no] [--file NAME]",
     "list the pictures, cart blocks, selection and site settings of a page", RunScan,
     {help::kNumbering, help::kScan, help::kAnswers}},
    {"service", "cartid EMAIL | cartinfo ID | switch CART EMAIL [--first-time] [--have-id] | "
                "start CART EMAIL --edit-program NAME | setup|orders|newid [--url U] [--dir D] [--id M] | "
                "help|guide [--program-path P] | support PAGE [--id M --url U --dir D --values V] | "
                "upload-registry [--caller NAME]",
     "the hosted cart service: identifiers, cart switching, its pages and support uploads", RunService,
     {help::kService, help::kAnswers}},
    {"read", "FILE [--block|--all] [--action ACTION] [--json] [--special-size N] [--file NAME] [--yes|--no]",
     "the exchange record of a page's selected picture, of one block, or of every button", RunRead,
     {help::kRead, help::kAnswers}},
    {"check", "--settings SETTINGS PAGE... [--block FILE] [--quiet] [--json] [--yes|--no]",
     "whether pages agree with the site's default settings (exit 1 when a page needs attention)", RunCheck,
     {help::kCheck, help::kSettings, help::kAnswers}},
    {"convert", "--settings SETTINGS PAGE... [--in-place [--force]] [--yes|--no]",
     "rewrite every button of pages as link code for the default cart", RunConvert,
     {help::kConvert, help::kSettings, help::kAnswers}},
    {"cleanup", "PAGE [--in-place [--force]] [--yes|--no]",
     "repair broken selection markers and cart block tags", RunCleanup, {help::kCleanup, help::kAnswers}},
    {"import", "FILE [--all] [--paypal|--jac|--mapping MAPPING] [--action ACTION] [--json]",
     "read foreign cart forms into exchange records", RunImport, {help::kImport, help::kAnswers}},
    {"learn", "FORM --values KEY=VALUE|...",
     "learn a tag mapping from a sample form", RunLearn, {help::kLearn}},
    {"reg", "get|set|delete|list|export|import KEY [NAME] [VALUE] [--dword]",
     "read, write, delete, list, export and import the settings store (REGEDIT4)", RunReg, {help::kReg}},
    {"add",
     "PAGE (--picture N|--block N|--offset START:END) [--replace] [--service SERVICE] [--form] [--page-block] "
     "[--id ID] [--description TEXT] [--price P] ... [--in-place [--force]] [--yes|--no]",
     "make a picture (or link) a buy button, or edit a button: only the options given change", RunAdd,
     {help::kNumbering, "Options:\n", help::kButtonItem, help::kButtonSite}},
    {"checkout",
     "PAGE (--picture N|--offset START:END) [--replace] [--service hosted|paypal] [--form] [--page-block] "
     "[--url URL] [--site-directory DIR] [--merchant ID] [--seller ACCOUNT] [--target T] [--in-place [--force]] "
     "[--yes|--no]",
     "make a picture a checkout button", RunCheckout,
     {help::kNumbering, "Options:\n", help::kButtonItem, help::kButtonSite}},
    {"remove", "PAGE (--picture N|--block N|--offset START:END) [--in-place [--force]] [--yes|--no]",
     "make a button a plain picture again", RunRemove,
     {help::kNumbering, help::kRemoveNote, "Options:\n", help::kButtonSite}},
    {"edit", "PAGE (--line N --column N|--offset N) [--checkout] [--in-place [--force]] [--editor NAME] [--yes|--no]",
     "edit the button at a place of a page with the editor program", RunEdit},
    {"audit", "SITE [--settings SETTINGS] [--json] [--html REPORT.html] [--jobs N]",
     "every button of every page of a site, and what is wrong with them (exit 1 when anything is)", RunAudit,
     {help::kAudit, help::kSettings}},
};

}  // namespace qm::cli
