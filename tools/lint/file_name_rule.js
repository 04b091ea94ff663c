// The page's file names say what a file holds: a component file is named as its component in PascalCase, a hook file
// is the hook's name in snake_case starting with `use_`, and every other module is snake_case.
import path from "node:path";

const PASCAL = /^[A-Z][A-Za-z0-9]*$/;
const SNAKE = /^[a-z][a-z0-9]*(_[a-z0-9]+)*$/;
const COMPONENT = /^[A-Z][A-Za-z0-9]*$/;
const HOOK = /^use[A-Z0-9]/;

/** "use_exam_session" → "useExamSession" */
export function hook_name(stem) {
  return stem.replace(/_([a-z0-9])/g, (_, letter) => letter.toUpperCase());
}

/** A file's stem and whether it is a test: "Page.clock.test.tsx" → { stem: "Page", test: true }. */
export function split_file_name(file_name) {
  const parts = path.basename(file_name).split(".");
  const test = parts.includes("test");
  return { stem: parts[0], extension: parts.at(-1), test };
}

function exported_names(program) {
  const names = [];
  for (const node of program.body) {
    if (node.type === "ExportNamedDeclaration" && node.exportKind !== "type") {
      const declaration = node.declaration;
      if (declaration?.type === "FunctionDeclaration" && declaration.id) names.push(declaration.id.name);
      else if (declaration?.type === "VariableDeclaration")
        for (const each of declaration.declarations)
          if (each.id.type === "Identifier") names.push(each.id.name);
          else if (declaration?.type === "ClassDeclaration" && declaration.id) names.push(declaration.id.name);
      for (const specifier of node.specifiers ?? [])
        if (specifier.exportKind !== "type" && specifier.exported.type === "Identifier")
          names.push(specifier.exported.name);
    } else if (node.type === "ExportDefaultDeclaration") {
      names.push(node.declaration.id?.name ?? "default");
    }
  }
  return names;
}

function function_names(program) {
  // Function- and class-valued exports only: constants in capitals (`LANGUAGE_CHOICES`) are data, not components.
  const names = new Set();
  for (const node of program.body) {
    const declaration = node.type === "ExportNamedDeclaration" ? node.declaration : null;
    const named = declaration?.type === "FunctionDeclaration" || declaration?.type === "ClassDeclaration";
    if (named && declaration.id) names.add(declaration.id.name);
    if (declaration?.type === "VariableDeclaration")
      for (const each of declaration.declarations) {
        const kind = each.init?.type;
        const wrapped = kind === "CallExpression" && each.init.arguments[0]?.type?.endsWith("FunctionExpression");
        if (kind === "ArrowFunctionExpression" || kind === "FunctionExpression" || wrapped) names.add(each.id.name);
      }
  }
  return names;
}

export const file_name_rule = {
  meta: {
    type: "suggestion",
    docs: { description: "PascalCase component files, use_ hook files, snake_case modules" },
    schema: [],
  },
  create(context) {
    const { stem, extension, test } = split_file_name(context.filename);
    return {
      "Program:exit"(program) {
        const report = (message) => context.report({ node: program, loc: { line: 1, column: 0 }, message });
        if (!PASCAL.test(stem) && !SNAKE.test(stem)) {
          report(`"${stem}": a file name is PascalCase (a component) or snake_case (a module or a use_ hook).`);
          return;
        }
        if (test) return;
        const functions = function_names(program);
        const exported = exported_names(program);
        if (PASCAL.test(stem)) {
          if (extension !== "tsx") report(`"${stem}" is named as a component but is not a .tsx file.`);
          else if (!functions.has(stem)) report(`"${stem}.tsx" is named as a component but does not export ${stem}.`);
          return;
        }
        if (stem.startsWith("use_")) {
          if (!functions.has(hook_name(stem)))
            report(`"${stem}" is named as a hook but does not export ${hook_name(stem)}.`);
          return;
        }
        const components = exported.filter((name) => COMPONENT.test(name) && functions.has(name));
        const hooks = exported.filter((name) => HOOK.test(name) && functions.has(name));
        if (exported.length > 0 && components.length === exported.length)
          report(`"${stem}" exports only components: name it as its component, in PascalCase.`);
        else if (exported.length > 0 && hooks.length === exported.length)
          report(`"${stem}" exports only hooks: name it as its hook, use_ and snake_case.`);
      },
    };
  },
};
