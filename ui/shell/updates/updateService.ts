/**
 * The page's side of the self-updater: whether to check at start, the check itself, and installing an
 * update with its download progress, followed by the restart into the installed version.
 */
import { useEffect, useState } from 'react';
import type { Settings } from '../../engine/types';
import { type ShellServices, shellServices, type Update } from '../../platform/services';

export const updateCheckTimeoutMs = 15_000;

export function updateCheckOnStart(settings: Settings): boolean {
  return settings.update_check_on_start !== '0';
}

type CheckOutcome = (found: Update | null) => void;
const checkOutcomes = new Set<CheckOutcome>();

/**
 * Hears every check's outcome (null after a failed one): the shell installs only what its last check
 * found, so an offer shown from an earlier check follows it. Answers the unsubscribe.
 */
export function onCheckOutcome(listener: CheckOutcome): () => void {
  checkOutcomes.add(listener);
  return () => checkOutcomes.delete(listener);
}

/** The newer release, or null; rejects with the shell's text when the check fails. */
export async function checkForUpdate(services: ShellServices = shellServices): Promise<Update | null> {
  let found: Update | null = null;
  try {
    found = await services.checkForUpdate(updateCheckTimeoutMs);
    return found;
  } finally {
    for (const listener of checkOutcomes) listener(found);
  }
}

/** A whole percentage, or null while the package's size is unknown. */
export type ProgressReport = (percent: number | null) => void;

/** Downloads, verifies and installs the update, then restarts; rejects with the failing step's text. */
export async function installUpdate(
  update: Update,
  onProgress: ProgressReport,
  services: ShellServices = shellServices,
): Promise<void> {
  let total = 0;
  let received = 0;
  await update.downloadAndInstall((event) => {
    if (event.event === 'Started') {
      total = event.data.contentLength ?? 0;
    } else if (event.event === 'Progress') {
      received += event.data.chunkLength;
      onProgress(total !== 0 ? Math.round((received / total) * 100) : null);
    }
  });
  await services.restart();
}

/** The status of a failed check; the reason sits inside its brackets, so its own full stop is dropped. */
export function checkFailedText(reason: string): string {
  return `Couldn't check for updates (${reason.trim().replace(/\.+$/, '')}).`;
}

/** The muted progress text of a running download. */
export function downloadingText(percent: number | null): string {
  return percent === null ? 'Downloading…' : `Downloading ${percent} %`;
}

/** The running version from the shell; "" until it is known, and when it cannot be read. */
export function useAppVersion(services: ShellServices = shellServices): string {
  const [version, setVersion] = useState('');
  useEffect(() => {
    let current = true;
    services.appVersion().then(
      (found) => current && setVersion(found),
      () => current && setVersion(''),
    );
    return () => {
      current = false;
    };
  }, [services]);
  return version;
}
