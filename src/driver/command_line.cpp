/*
 * Turns the argument list into a CommandLine and supplies the help and version texts.
 * parseCommandLine walks the arguments once, in order. Help, version or an unknown double-dash
 * option stop the walk at once, while the two flags only set fields and every other argument is
 * kept, in order, for the driver. usageText builds its text once and hands out the same string on
 * every call; versionText joins the program's line with the lines from the regex and diff library
 * wrappers.
 */
#include "driver/command_line.h"

#include "platform/output_change.h"
#include "platform/regex.h"

namespace varno {

CommandLine parseCommandLine(const std::vector<std::string>& arguments) {
  CommandLine line;
  for (const std::string& argument : arguments) {
    // Returning here keeps what was already collected: "a.cfg -h" yields Help with "a.cfg" still
    // in arguments, but the driver only looks at the action then.
    if (argument == "-h" || argument == "--help") {
      line.action = CommandLine::Action::Help;
      return line;
    }
    if (argument == "--version") {
      line.action = CommandLine::Action::Version;
      return line;
    }
    // Repeating -n or --diff changes nothing; the flags are only ever set, never cleared.
    if (argument == "-n" || argument == "--dry-run") {
      line.dryRun = true;
    } else if (argument == "--diff") {
      line.diff = true;
    } else if (argument.starts_with("--")) {
      line.action = CommandLine::Action::UnknownOption;
      line.unknownOption = argument;
      return line;
    } else {
      // Words beginning with "/" are kept here too; the driver later treats them as the summary
      // switch rather than as files.
      line.arguments.push_back(argument);
    }
  }
  // With no arguments the result is Run with an empty list, which the driver answers with the
  // short usage line and status 1.
  return line;
}

const std::string& usageText() {
  // A function-local static, built on the first call; every later call returns the same object, so
  // callers may keep the reference.
  static const std::string text = R"(Usage: varno [OPTION]... SQUISH.CFG... [/]
Reads the tosser's SQUISH.CFG with varno's directives (also behind ";") and
writes MSGAREA.CTL, the address lines of MAX.CTL, the address and area lines
of the Timed, Msged and GoldED configurations, AREAS.BBS, a message-area menu
and batch files. Files are read and written relative to the current folder.

Options:
  -n, --dry-run  run every phase but change no file; say after each output
                 "unchanged", "new file" or "would change: +A -D lines"
      --diff     print the unified diff of every changed output on stdout
  -h, --help     show this help and exit
      --version  show the versions of varno and its libraries and exit
  /...           (any argument beginning with "/") summary of every area

Directives:
  EchoArea TAG PATH [options] [nodes]  an echomail area (-$ Squish, -$Dn, -$Mn,
                                       -0 pass-through, -S no private, -Paddr)
  NetArea TAG PATH [options] [nodes]   a netmail area
  LocalArea TAG PATH [options] [nodes] a local area
  BadArea TAG PATH [options] [nodes]   the bad-message area
  Address ZONE:NET/NODE[.POINT][@DOMAIN]  an address, in order
  Origin TEXT                   the origin line of AREAS.BBS
  MSGAREACTL file               write MSGAREA.CTL
  MAXCTLFILE file               merge the addresses into MAX.CTL
  TIMEDCFG file                 merge addresses and areas into the Timed config
  MSGEDCFG file                 merge addresses and areas into the Msged config
  GOLDEDCFG file                merge addresses and areas into the GoldED config
  AREASBBSFILE file             write AREAS.BBS
  AREADAT file                  keep the area numbers of AREA.DAT or MAREA.DAT
  FIDONA file...                take descriptions from these echo lists
  BBSFILE menu template [keys] [NUMERICAL]  write the message-area menu
  BATFILE file kinds filter format  append a line per selected area to a file
  MAXVERSION 2|3                MSGAREA.CTL for Maximus 2 (default) or 3
  LINEENDS CRLF|LF              the line end of every file written
  MAXALL                        the areas that follow are Maximus areas
  MAXNOTALL                     the areas that follow are not
  MAXNOT                        this area is not a Maximus area
  MAXAREA group description     this area is a Maximus area, in this group
  MAXOPT option                 an option for this area
  MAXDEF option                 an option for every area that follows
  MAXUNDEF option               undo a MAXDEF option for the areas that follow
  MAXGROUP group                the group of the areas that follow
  MAXNUMBER template            how the areas that follow are numbered (%g%#)
  MAXCTL EXTRA option           the same as MAXDEF option
  MAXCTL AREA template          the same as MAXNUMBER template
  MAXSQAEM                      allow ECHOSDESC from here on
  ECHOSDESC text                the description of this area
  MAXSEAL                       allow ECHOSPEC from here on
  ECHOSPEC tag number group description  group and description of an area
  LOCED                         this area is listed for the editors
  LOCEDNOT                      this area is not
  LOCEDALL                      the areas that follow are listed (the default)
  LOCEDNOTALL                   the areas that follow are not

Options of MAXOPT, MAXDEF, MAXUNDEF and MAXCTL EXTRA: MsgAccess LEVEL[/KEYS],
Public Only, Private Only, Public and Private, Read-Only, Use Realname,
Anonymous OK, Origin ADDRESS TEXT; anything else goes into the area's block.

Exit status:
  0    the run completed and every output was written
  1    usage or unknown option; a file that cannot be read or is unusable;
       an invalid key; another run in this folder; an output not written;
       an area that could not be numbered
  129, 130, 143  stopped by SIGHUP, SIGINT or SIGTERM
  255  out of memory
)";
  return text;
}

std::string versionText() {
  // Each library line comes from its own wrapper call, and the whole text ends with a newline.
  return "varno 1.97B\n" + regexLibraryVersion() + "\n" + diffLibraryVersion() + "\n";
}

}  // namespace varno
