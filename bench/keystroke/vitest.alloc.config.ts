import { fileURLToPath } from "node:url";
import { defineConfig } from "vitest/config";
import react from "@vitejs/plugin-react";

// The allocation probe runs as a vitest file of its own (the page's modules, jsdom), never with the page's tests.
export default defineConfig({
  plugins: [react()],
  resolve: { alias: { "@": fileURLToPath(new URL("../../ui", import.meta.url)) } },
  define: { "process.env.NODE_ENV": JSON.stringify(process.env.NODE_ENV ?? "production") },
  test: {
    include: ["bench/keystroke/*.probe.tsx"],
    setupFiles: ["ui/testing/layout_stubs.ts"],
    testTimeout: 600000,
  },
});
