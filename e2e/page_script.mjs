// Builds a page-side script from ui/ sources into one self-contained bundle, to be run in the program's web view.
import { fileURLToPath } from "node:url";
import { build } from "vite";

const UI = fileURLToPath(new URL("../ui", import.meta.url));

/** The bundled code of the entry file, as a classic script that runs on its own. */
export async function build_page_script(entry) {
  const output = await build({
    configFile: false,
    logLevel: "warn",
    resolve: { alias: { "@": UI } },
    build: {
      write: false,
      minify: false,
      lib: { entry, formats: ["iife"], name: "page_script", fileName: () => "page_script.js" },
    },
  });
  const [result] = Array.isArray(output) ? output : [output];
  return result.output.find((file) => file.type === "chunk").code;
}
