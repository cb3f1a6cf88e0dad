/**
 * A stand-in for the shell's services in page tests: it records every call and answers from a script
 * (dialog answers in order, the running version, an update with its download events, failures by name).
 *
 * @example
 *   const shell = createFakeShellServices({ dialogAnswers: ['/home/me/run.FIT'] });
 *   render(<SyncImportCard shell={shell} />);
 *   expect(shell.calls[0]).toEqual({ service: 'openDialog', args: [{ title: 'Activity files', ... }] });
 */
import type { DownloadEvent, ShellServices, Update } from '../platform/services';

export type ServiceName = keyof ShellServices;

export interface FakeShellScript {
  /** One answer per open or save dialog, in order; a dialog beyond the list is cancelled (null). */
  dialogAnswers?: Array<string | string[] | null>;
  version?: string;
  name?: string;
  /** What the update check finds. */
  update?: Omit<Update, 'downloadAndInstall'> | null;
  /** The events an install delivers before it completes. */
  installEvents?: DownloadEvent[];
  /** Services that reject, with their error text. */
  failures?: Partial<Record<ServiceName, string>>;
}

export interface FakeShellServices extends ShellServices {
  calls: Array<{ service: ServiceName; args: unknown[] }>;
}

export function createFakeShellServices(script: FakeShellScript = {}): FakeShellServices {
  const answers = [...(script.dialogAnswers ?? [])];
  const calls: FakeShellServices['calls'] = [];

  async function record<T>(service: ServiceName, args: unknown[], answer: () => T): Promise<T> {
    calls.push({ service, args });
    const failure = script.failures?.[service];
    if (failure !== undefined) throw failure;
    return answer();
  }

  const fake: FakeShellServices = {
    calls,
    openDialog: (options) => record('openDialog', [options], () => answers.shift() ?? null),
    saveDialog: (options) => record('saveDialog', [options], () => (answers.shift() as string | null) ?? null),
    message: (text, options) => record('message', options === undefined ? [text] : [text, options], () => undefined),
    openUrl: (url) => record('openUrl', [url], () => undefined),
    appVersion: () => record('appVersion', [], () => script.version ?? '0.10.6'),
    appName: () => record('appName', [], () => script.name ?? 'Paceloom'),
    restart: () => record('restart', [], () => undefined),
    checkForUpdate: (timeoutMs) =>
      record('checkForUpdate', [timeoutMs], () => {
        const found = script.update ?? null;
        if (found === null) return null;
        return { ...found, downloadAndInstall: (onEvent) => fake.installUpdate(found.version, onEvent) };
      }),
    installUpdate: (version, onEvent) =>
      record('installUpdate', [version], () => {
        for (const event of script.installEvents ?? []) onEvent?.(event);
      }),
  };
  return fake;
}
