// Placeholder until the platform arrives.
