import { defineConfig } from "vitest/config";
import react from "@vitejs/plugin-react";
import { fileURLToPath } from "node:url";

export default defineConfig({
  plugins: [react()],
  resolve: { alias: { "@": fileURLToPath(new URL("./ui", import.meta.url)) } },
  test: {
    include: ["ui/**/*.test.{ts,tsx}", "tools/**/*.test.ts"],
    environment: "node",
    setupFiles: ["ui/testing/wait_timeout.ts", "ui/testing/layout_stubs.ts"],
    testTimeout: 20000,
  },
});
