// The library
// join this folder; this unit keeps the library non-empty until then.
namespace tolka {}
