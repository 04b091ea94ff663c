import js from "@eslint/js";
import tseslint from "typescript-eslint";
import reactHooks from "eslint-plugin-react-hooks";
import importPlugin from "eslint-plugin-import";
import globals from "globals";
import { file_name_rule } from "./tools/lint/file_name_rule.js";

// Page layers, lowest first: a layer may import only from the layers before it.
const LAYERS = ["platform", "kit", "content", "foundation", "typing", "setup", "exam", "app"];

const layer_zones = LAYERS.flatMap((layer, index) =>
  [...LAYERS.slice(index + 1), "testing"].map((higher) => ({
    target: `./ui/${layer}`,
    from: `./ui/${higher}`,
    message: `ui/${layer} may import only from ${LAYERS.slice(0, index).join(", ") || "no other layer"}.`,
  })),
);

export default tseslint.config(
  { ignores: ["dist/**", "build/**", "node_modules/**", "*.config.*"] },
  js.configs.recommended,
  ...tseslint.configs.recommended,
  {
    files: ["ui/**/*.{ts,tsx}"],
    plugins: { "react-hooks": reactHooks, import: importPlugin, kesto: { rules: { "file-name": file_name_rule } } },
    settings: {
      "import/resolver": { typescript: { project: "./tsconfig.json" } },
    },
    rules: {
      "react-hooks/rules-of-hooks": "error",
      "react-hooks/exhaustive-deps": "error",
      "import/no-cycle": "error",
      "kesto/file-name": "error",
      "@typescript-eslint/no-unused-vars": ["error", { argsIgnorePattern: "^_", varsIgnorePattern: "^_" }],
    },
  },
  {
    files: ["ui/**/*.{ts,tsx}"],
    ignores: ["ui/**/*.test.{ts,tsx}", "ui/testing/**"],
    rules: { "import/no-restricted-paths": ["error", { zones: layer_zones }] },
  },
  // Node scripts that drive the program and the benches: the checks that catch a slip there.
  {
    files: ["e2e/**/*.mjs", "bench/**/*.mjs"],
    languageOptions: { globals: globals.node },
    rules: {
      "@typescript-eslint/no-unused-vars": ["error", { argsIgnorePattern: "^_", varsIgnorePattern: "^_" }],
    },
  },
);
