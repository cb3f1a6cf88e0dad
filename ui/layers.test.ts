// The page is built in layers, each importing only from the ones below it: the engine (pure training
// logic), the platform (the bridge to the native core, its commands and services, page events, shared widgets
// and hooks), the methods, the charts, the views, and on top the shell, the root that mounts the views. A view
// uses another view only through that view's public module (its index.ts), and so does the root; what several
// views share lives in views/shared. Test support (ui/testing) serves the tests of every layer and no
// production file. Inside a top folder, no two folders need each other as the program runs, directly or
// around a loop: what both need moves down into one of them or into a folder of its own. Type-only imports,
// which the build drops, do not count (the types a layer shares sit at its root, as engine/types.ts does).
// Every import writes its path out, so that these rules can follow it.
import { existsSync, readdirSync, readFileSync, statSync } from 'node:fs';
import { dirname, join, relative, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { describe, expect, it } from 'vitest';

const uiDir = fileURLToPath(new URL('.', import.meta.url));
const layers = ['engine', 'platform', 'methods', 'charts', 'views', 'shell'] as const;
const topLevelFiles = ['main.tsx', 'vite.config.ts', 'vitest.setup.ts', 'vitest.setup.test.tsx', 'layers.test.ts'];

function* sourceFiles(folder: string): Generator<string> {
  for (const entry of readdirSync(folder)) {
    if (entry === 'node_modules' || entry === 'dist' || entry === 'bench') continue;
    const path = join(folder, entry);
    if (statSync(path).isDirectory()) yield* sourceFiles(path);
    else if (/\.tsx?$/.test(entry)) yield relative(uiDir, path);
  }
}

/** The ui-relative paths a file imports (static, dynamic, re-exports and test mocks). */
function importedPaths(file: string, source: string): string[] {
  const specifiers = [...source.matchAll(/(?:\bfrom|\bimport|\bmock|\bimportActual)\s*\(?\s*(['"`])(\.{1,2}\/[^'"`?$]*)\1/g)];
  return specifiers.map(([, , specifier]) => relative(uiDir, resolve(uiDir, dirname(file), specifier)));
}

/** The imports and mocks whose path is worked out as the program runs, which no check can follow. */
function computedImports(source: string): string[] {
  return [...source.matchAll(/\b(?:import|mock|doMock|importActual)\s*\(\s*(?!['"]|`[^`$]*`)[^)]*\)/g)].map(([call]) => call);
}

/** The paths a file needs as it runs: type-only imports are left out, as the build leaves them out. */
function runtimeImportedPaths(file: string, source: string): string[] {
  const typeOnly = /^(?:import|export) type\b[^;]*;|\btypeof import\([^)]*\)/gm;
  return importedPaths(file, source.replace(typeOnly, ''));
}

const isTest = (file: string) => /\.test\.tsx?$/.test(file);
const layerOf = (path: string) => layers.indexOf(path.split('/')[0] as (typeof layers)[number]);
const viewOf = (path: string) => (path.startsWith('views/') ? path.split('/')[1] : null);
const isPublicModule = (path: string) => /^views\/[^/]+(\/index)?$/.test(path.replace(/\.tsx?$/, ''));

/** Why `file` may not import `target`, or null when the import keeps the layers' direction. */
function layerFault(file: string, target: string): string | null {
  if (target.startsWith('..') || target.startsWith('assets/')) return null;
  if (target.startsWith('testing/')) return isTest(file) || file.startsWith('testing/') ? null : 'test support in production code';
  const from = file.startsWith('testing/') ? layerOf('platform') : layerOf(file);
  const to = layerOf(target);
  if (from < 0) return null;
  if (to < 0) return `an import of ${target}, which belongs to no layer`;
  if (to > from && !isTest(file)) return `an import upwards, from ${layers[from]} into ${layers[to]}`;
  const fromView = viewOf(file);
  const toView = viewOf(target);
  if (toView && toView !== 'shared' && toView !== fromView && !isPublicModule(target)) {
    return `an import into the internals of the ${toView} view`;
  }
  return null;
}

/** The folder a ui-relative path belongs to: its own for a folder's index, else the one that holds it. */
function folderOf(path: string): string {
  const full = join(uiDir, path);
  return existsSync(full) && statSync(full).isDirectory() ? path : dirname(path);
}

/**
 * The loops among folders inside one top folder, each as its folders in order ("shell ⇄ shell/data"),
 * from the imports given as [importing folder, imported folder].
 */
function folderCycles(imports: readonly (readonly [string, string])[]): string[] {
  const next = new Map<string, Set<string>>();
  for (const [from, to] of imports) {
    if (from === to || from.split('/')[0] !== to.split('/')[0]) continue;
    next.set(from, (next.get(from) ?? new Set()).add(to));
  }
  const reached = (start: string): Set<string> => {
    const seen = new Set<string>();
    const waiting = [start];
    for (let folder = waiting.pop(); folder !== undefined; folder = waiting.pop()) {
      for (const to of next.get(folder) ?? []) {
        if (seen.has(to)) continue;
        seen.add(to);
        waiting.push(to);
      }
    }
    return seen;
  };
  const reach = new Map([...next.keys()].map((folder) => [folder, reached(folder)]));
  const loops = new Set<string>();
  for (const [folder, fromHere] of reach) {
    if (!fromHere.has(folder)) continue;
    const loop = [...reach.keys()].filter((other) => fromHere.has(other) && reach.get(other)?.has(folder));
    loops.add(loop.sort().join(' ⇄ '));
  }
  return [...loops];
}

const pageFiles = () => [...sourceFiles(uiDir)].filter((file) => !topLevelFiles.includes(file) && !file.startsWith('assets/'));

describe('the page’s layers', () => {
  it.each([
    ['engine/week/x.ts', 'platform/ipc', 'upwards'],
    ['platform/commands.ts', 'views/week/index', 'upwards'],
    ['charts/Tile.tsx', 'methods/MethodLink', null],
    ['methods/MethodLink.tsx', 'charts/Tile', 'upwards'],
    ['views/macro/X.tsx', 'views/season/phases', 'internals of the season view'],
    ['views/macro/X.tsx', 'views/share/index', null],
    ['views/macro/X.tsx', 'views/share', null],
    ['views/macro/X.tsx', 'views/shared/phases', null],
    ['shell/CurrentView.tsx', 'views/week/WeekView', 'internals of the week view'],
    ['shell/CurrentView.tsx', 'views/week/index', null],
    ['views/week/X.tsx', 'testing/fakeCore', 'test support'],
    ['views/week/X.test.tsx', 'testing/fakeCore', null],
    ['testing/fakeCore.ts', 'shell/App', 'upwards'],
    ['views/macro/MacroPlanView.test.tsx', 'shell/App', null],
    ['shell/App.test.tsx', 'views/week/WeekView', 'internals of the week view'],
  ])('%s importing %s: %s', (file, target, fault) => {
    const found = layerFault(file, target);
    if (fault === null) expect(found).toBeNull();
    else expect(found).toContain(fault);
  });

  it.each([
    ['a template literal', 'await import(`../views/week/WeekView`);', ['views/week/WeekView'], []],
    ['a template literal with a part worked out', 'await import(`../views/${name}/index`);', [], ['import(`../views/${name}/index`)']],
    ['a variable', 'await import(path);', [], ['import(path)']],
    ['a mock of a worked-out path', "vi.mock(folder + '/x');", [], ["mock(folder + '/x')"]],
    ['a written-out mock and a type of an import', "vi.mock('../engine/x'); type T = typeof import('./y');", ['engine/x', 'shell/y'], []],
  ])('an import by %s', (_, source, paths, computed) => {
    expect(importedPaths('shell/App.tsx', source)).toEqual(paths);
    expect(computedImports(source)).toEqual(computed);
  });

  it('holds for every file of the page', () => {
    const faults: string[] = [];
    for (const file of pageFiles()) {
      if (layerOf(file) < 0 && !file.startsWith('testing/')) faults.push(`${file}: a file outside the layers`);
      const source = readFileSync(join(uiDir, file), 'utf8');
      for (const call of computedImports(source)) faults.push(`${file}: ${call}, a path no check can follow`);
      for (const target of importedPaths(file, source)) {
        const fault = layerFault(file, target);
        if (fault) faults.push(`${file}: ${fault}`);
      }
    }
    expect(faults).toEqual([]);
  });
});

describe('the folders inside a top folder', () => {
  it.each<[string, [string, string][], string[]]>([
    ['a child and its parent', [['shell', 'shell/data'], ['shell/data', 'shell']], ['shell ⇄ shell/data']],
    [
      'a loop through three folders',
      [['shell/settings', 'shell/feedback'], ['shell/feedback', 'shell/updates'], ['shell/updates', 'shell/settings']],
      ['shell/feedback ⇄ shell/settings ⇄ shell/updates'],
    ],
    ['imports one way only', [['views/week', 'views/week/grid'], ['views/week/grid', 'views/week/texts'], ['views/week', 'views/week/texts']], []],
    ['two top folders, which the layers order', [['views/week', 'shell'], ['shell', 'views/week']], []],
    ['files of one folder', [['engine/files', 'engine/files']], []],
  ])('%s', (_, imports, loops) => expect(folderCycles(imports)).toEqual(loops));

  it.each([
    ["import type { Plan } from '../types';\nimport { weekNote } from './texts/weekTexts';", ['shell/texts/weekTexts']],
    ["export type { Plan } from '../types';\ntype Texts = typeof import('./texts/weekTexts');", []],
    ["import {\n  type Plan,\n  planWeeks,\n} from '../plan';", ['plan']],
  ])('counts the imports a file needs as it runs: %j', (source, paths) => {
    expect(runtimeImportedPaths('shell/App.tsx', source)).toEqual(paths);
  });

  it('import one way in every top folder', () => {
    const imports = pageFiles()
      .filter((file) => !isTest(file))
      .flatMap((file) => runtimeImportedPaths(file, readFileSync(join(uiDir, file), 'utf8')).map((target) => [dirname(file), folderOf(target)] as const));
    expect(folderCycles(imports)).toEqual([]);
  });
});
