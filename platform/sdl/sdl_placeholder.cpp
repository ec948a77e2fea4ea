// The platform library's common pieces (files, resources, random generator)
// join this folder; this unit keeps the library non-empty until then.
namespace tolka {}
