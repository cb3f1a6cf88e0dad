/**
 * The desktop shell's own services as the page uses them: native file and message dialogs, opening an
 * https address or the feedback e-mail in the desktop's program, the running version, restarting, and the
 * self-updater with its download events. They travel over the same bridge as the commands, under names
 * that start with "shell/"; a refused or failed call rejects with the shell's error text.
 *
 * @example
 *   const path = await shellServices.saveDialog({ title: 'Save the plan file', defaultPath: 'My plan.paceloom',
 *     filters: [{ name: 'Paceloom plan', extensions: ['paceloom'] }] });
 *   const update = await shellServices.checkForUpdate(15000);
 *   if (update) await update.downloadAndInstall((event) => console.log(event));
 */
import { invoke, type CommandArgs } from './ipc';
import { pageEvents, type PageEventChannel } from './pageEvents';

export type Invoke = (command: string, args?: CommandArgs) => Promise<unknown>;

/** Extensions without the dot; they match in any letter case (".FIT" as well as ".fit"). */
export interface FileFilter {
  name: string;
  extensions: string[];
}

export interface OpenDialogOptions {
  title?: string;
  /** Several files: the answer is then a list. */
  multiple?: boolean;
  /** A folder instead of files. */
  directory?: boolean;
  defaultPath?: string;
  filters?: FileFilter[];
}

export interface SaveDialogOptions {
  title?: string;
  /** A file name, or a whole path whose folder the dialog opens in. */
  defaultPath?: string;
  filters?: FileFilter[];
}

export interface MessageOptions {
  title?: string;
  kind?: 'info' | 'warning' | 'error';
}

export type DownloadEvent =
  | { event: 'Started'; data: { contentLength?: number } }
  | { event: 'Progress'; data: { chunkLength: number } }
  | { event: 'Finished' };

export interface Update {
  version: string;
  date?: string;
  /** The release notes in the changelog format. */
  body?: string;
  currentVersion: string;
  /** Downloads, verifies and installs this update; `onEvent` receives its download events in order. */
  downloadAndInstall(onEvent?: (event: DownloadEvent) => void): Promise<void>;
}

export interface ShellServices {
  /** The chosen path, the list of paths with `multiple`, or null when cancelled. */
  openDialog(options: OpenDialogOptions): Promise<string | string[] | null>;
  /** The chosen path (the dialog has confirmed any overwrite), or null when cancelled. */
  saveDialog(options: SaveDialogOptions): Promise<string | null>;
  message(text: string, options?: MessageOptions): Promise<void>;
  /** Rejects when the address is not allowed or no program takes it (no mail program, for instance). */
  openUrl(url: string): Promise<void>;
  appVersion(): Promise<string>;
  appName(): Promise<string>;
  /** Starts the program again (the installed version after an update) and ends this one. */
  restart(): Promise<void>;
  /** The newer release, or null when there is none; each release host gets `timeoutMs`. */
  checkForUpdate(timeoutMs: number): Promise<Update | null>;
  /** Installs the update `version` found by the last check. */
  installUpdate(version: string, onEvent?: (event: DownloadEvent) => void): Promise<void>;
}

export const updaterChannel = 'updater/progress';

type NativeUpdate = { version: string; date: string | null; body: string | null; currentVersion: string };
type NativeEvent =
  | { event: 'Started'; data: { contentLength: number | null } }
  | { event: 'Progress'; data: { chunkLength: number } }
  | { event: 'Finished' };

export function createShellServices(call: Invoke = invoke, events: PageEventChannel = pageEvents): ShellServices {
  const services: ShellServices = {
    openDialog: async (options) => (await call('shell/dialog/open', { ...options })) as string | string[] | null,
    saveDialog: async (options) => (await call('shell/dialog/save', { ...options })) as string | null,
    message: async (text, options = {}) => {
      await call('shell/dialog/message', { ...options, message: text });
    },
    openUrl: async (url) => {
      await call('shell/opener/open', { url });
    },
    appVersion: async () => (await call('shell/app/version')) as string,
    appName: async () => (await call('shell/app/name')) as string,
    restart: async () => {
      await call('shell/process/restart');
    },
    checkForUpdate: async (timeoutMs) => {
      const found = (await call('shell/updater/check', { timeout: timeoutMs })) as NativeUpdate | null;
      return found === null ? null : pageUpdate(found, services);
    },
    installUpdate: async (version, onEvent) => {
      const stop = events.listen(updaterChannel, (payload) => onEvent?.(pageEvent(payload as NativeEvent)));
      try {
        await call('shell/updater/install', { version });
      } finally {
        stop();
      }
    },
  };
  return services;
}

function pageUpdate(found: NativeUpdate, services: ShellServices): Update {
  return {
    version: found.version,
    ...(found.date === null ? {} : { date: found.date }),
    ...(found.body === null ? {} : { body: found.body }),
    currentVersion: found.currentVersion,
    downloadAndInstall: (onEvent) => services.installUpdate(found.version, onEvent),
  };
}

function pageEvent(event: NativeEvent): DownloadEvent {
  if (event.event !== 'Started') return event;
  const { contentLength } = event.data;
  return { event: 'Started', data: contentLength === null ? {} : { contentLength } };
}

export const shellServices: ShellServices = createShellServices();
