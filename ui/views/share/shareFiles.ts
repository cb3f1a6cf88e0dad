/**
 * Saving and opening share files through the native dialogs and the core's share-file commands. Every
 * failure rejects with the text to show; a cancelled dialog answers null and changes nothing.
 *
 * @example
 *   const saved = await saveShareFile(io, planDialog(file.title), shareFileText(file)); // path or null
 */
import { parsePlanFile } from '../../engine/share/parsePlanFile';
import type { PlanFile } from '../../engine/share/planFile';
import { progressFileKind, type ProgressFile } from '../../engine/share/progressFile';
import { parseProgressFile } from '../../engine/share/readProgressFile';
import type { SaveDialogOptions, ShellServices } from '../../platform/services';
import { planFileName, withShareExtension } from './shareTexts';

export interface ShareIo {
  shell: Pick<ShellServices, 'openDialog' | 'saveDialog'>;
  readShareFile: (path: string) => Promise<string>;
  writeShareFile: (path: string, contents: string) => Promise<void>;
}

export const planFilter = { name: 'Paceloom plan', extensions: ['paceloom'] };
export const progressFilter = { name: 'Paceloom progress', extensions: ['paceloom'] };

export function planDialog(title: string): SaveDialogOptions {
  return { title: 'Save the plan file', defaultPath: planFileName(title), filters: [planFilter] };
}

/** The path written, or null when the dialog was cancelled. */
export async function saveShareFile(io: ShareIo, dialog: SaveDialogOptions, text: string): Promise<string | null> {
  const chosen = await io.shell.saveDialog(dialog);
  if (chosen === null) return null;
  const path = withShareExtension(chosen);
  await io.writeShareFile(path, text);
  return path;
}

export type OpenedFile = { kind: 'plan'; file: PlanFile } | { kind: 'progress'; file: ProgressFile };

function progressValue(text: string): unknown {
  try {
    const value: unknown = JSON.parse(text);
    return typeof value === 'object' && value !== null && (value as { kind?: unknown }).kind === progressFileKind ? value : null;
  } catch {
    return null;
  }
}

/** The chosen file read and checked on `today`, or null when the dialog was cancelled. */
export async function openShareFile(io: ShareIo, today: string): Promise<OpenedFile | null> {
  const chosen = await io.shell.openDialog({ title: 'Open a plan file', multiple: false, filters: [planFilter] });
  const path = Array.isArray(chosen) ? (chosen[0] ?? null) : chosen;
  if (path === null) return null;
  const text = await io.readShareFile(path);
  const progress = progressValue(text);
  return progress !== null ? { kind: 'progress', file: parseProgressFile(progress) } : { kind: 'plan', file: parsePlanFile(text, today) };
}

