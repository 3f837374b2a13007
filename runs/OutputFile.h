// The output file of one calculation. It is opened before any event so that a path that cannot be
// written stops the run before it starts. The bytes go to a temporary file beside the destination,
// which close() renames into place once every byte is on disk: a run that is cancelled or fails
// leaves no new file, and an existing file exactly as it was.
#pragma once

#include <cerrno>
#include <fstream>
#include <ostream>
#include <string>

class OutputFile {
 public:
  // Prepares path (the bytes of the name on disk) for writing. Throws RunError(CannotOpen, "cannot write <path>:
  // <reason>") when the file could not be written there (no such folder, a folder of that name,
  // no permission). A path that names a device or pipe (/dev/null) is written directly.
  explicit OutputFile(const std::string& path);
  // Without a successful close(), the temporary file is removed.
  ~OutputFile();

  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  std::ostream& stream() { return out; }

  // Puts the file in place. Throws RunError(WriteFailed, ...) when a write, the close or the
  // rename failed; the destination is then as it was.
  void close();

  // Throws RunError(WriteFailed, ...) if a write has failed so far; lets a long run stop early.
  // The message keeps the system's reason for the first failed write ("No space left on
  // device"), however long before the check it happened.
  void check();

  // Where the bytes go until close(): the temporary file, or the destination when written
  // directly.
  const std::string& getWritePath() const { return temporary.empty() ? target : temporary; }

 private:
  void discard();

  std::string path;       // as given, for messages
  std::string target;     // where the file ends up (a symbolic link followed)
  std::string temporary;  // empty when writing to target directly
  // A file buffer that remembers why its first write to the disk failed: by the time a stream
  // is checked, errno has long been reused.
  class ReasonBuffer : public std::filebuf {
   public:
    int firstError() const { return error; }
    void note() {
      if (error == 0) error = errno != 0 ? errno : EIO;
    }

   protected:
    int_type overflow(int_type c) override;
    std::streamsize xsputn(const char* s, std::streamsize n) override;
    int sync() override;

   private:
    int error = 0;
  };

  ReasonBuffer buffer;
  std::ostream out{&buffer};
  bool closed = false;
  bool committed = false;
};
