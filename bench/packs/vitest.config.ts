import { defineConfig } from "vitest/config";
import { fileURLToPath } from "node:url";

// The pack bench runs the page's pack module against real test-bridge hosts, as the page tests do.
export default defineConfig({
  resolve: { alias: { "@": fileURLToPath(new URL("../../ui", import.meta.url)) } },
  test: {
    root: fileURLToPath(new URL("../..", import.meta.url)),
    include: ["bench/packs/*.run.ts"],
    environment: "node",
    testTimeout: 3_600_000,
    hookTimeout: 3_600_000,
  },
});
