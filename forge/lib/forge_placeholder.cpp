// Placeholder until the generator's parts arrive.
namespace forge { int Placeholder() { return 0; } }
