/**
 * The Garmin Connect key, its status and the sync: the key is checked with Garmin before it is stored,
 * and the card reads its status again after each change and whenever a sync starts or ends.
 */
import { useCallback, useEffect, useRef, useState } from 'react';
import type { GarminStatus } from '../../engine/commands/commandTypes';
import { commands } from '../../platform/commands';
import { errorText } from '../../platform/ipc';
import { useFocusHandOff } from '../../platform/hooks/useFocusHandOff';
import { staleAnswer, useNewestAnswer } from '../../platform/hooks/useNewestAnswer';
import { ActivityFilesCard } from './ActivityFilesCard';
import { garminStatusText } from './garminTexts';

export interface GarminCardProps {
  onSync: (full: boolean) => void;
  syncing: boolean;
}

export function GarminCard({ onSync, syncing }: GarminCardProps) {
  const [status, setStatus] = useState<GarminStatus | null>(null);
  const [key, setKey] = useState('');
  const [busy, setBusy] = useState(false);
  const [message, setMessage] = useState('');

  // Reads overlap (a sync ends while a key is saved): the newest read's answer is the status.
  const newest = useNewestAnswer();
  const readStatus = useCallback(
    () =>
      newest(commands.garminStatus()).then(
        (answer) => {
          if (answer !== staleAnswer) setStatus(answer);
        },
        (error: unknown) => setMessage(errorText(error)),
      ),
    [newest],
  );

  useEffect(() => {
    void readStatus();
  }, [readStatus, syncing]);
  // "Key saved. Run a sync …" and a key's refusal speak of the key, not of a sync run since.
  const [syncSeen, setSyncSeen] = useState(syncing);
  if (syncing !== syncSeen) {
    setSyncSeen(syncing);
    if (syncing) setMessage('');
  }

  // Each press below disables or takes away its own button. Once its work is over, the focus goes on to
  // what comes next, unless the user has put it elsewhere meanwhile: a keyboard user is not sent back to
  // the top of the page.
  const handOffFocus = useFocusHandOff();
  const focusAfter = useRef<() => HTMLElement | null>(() => null);
  const handOffOnceDone = () => {
    focusAfter.current = () => null;
    handOffFocus(() => focusAfter.current());
  };
  const keyField = useRef<HTMLInputElement>(null);
  const saveButton = useRef<HTMLButtonElement>(null);
  const removeButton = useRef<HTMLButtonElement>(null);
  const syncButton = useRef<HTMLButtonElement>(null);

  const saveKey = async () => {
    setBusy(true);
    setMessage('Checking the key with Garmin…');
    handOffOnceDone();
    try {
      await commands.garminSetKey(key);
      setKey('');
      setMessage('Key saved. Run a sync to bring in your activities.');
      focusAfter.current = () => syncButton.current;
      await readStatus();
    } catch (error) {
      setMessage(errorText(error));
      // A refused key is corrected in its field: the focus goes back there from the press, whether the
      // engine dropped it or left it on the button.
      const active = document.activeElement;
      if (active === null || active === document.body || active === saveButton.current) keyField.current?.focus();
    } finally {
      setBusy(false);
    }
  };

  const sync = (full: boolean, button: HTMLButtonElement) => {
    handOffFocus(() => button);
    onSync(full);
  };

  // Nothing settles what a failed removal shows: like every failure of the card, its text.
  const removeKey = async () => {
    setBusy(true);
    handOffOnceDone();
    try {
      await commands.garminClearKey();
      setMessage('Key removed.');
      focusAfter.current = () => keyField.current;
      await readStatus();
    } catch (error) {
      setMessage(errorText(error));
      focusAfter.current = () => removeButton.current;
    } finally {
      setBusy(false);
    }
  };

  const setSyncOnStart = async (on: boolean) => {
    try {
      await commands.setSetting('garmin_sync_on_start', on ? '1' : '0');
    } catch (error) {
      setMessage(errorText(error));
    }
    await readStatus();
  };

  const hasKey = status?.hasKey ?? false;
  return (
    <div className="card form garmin-card">
      <div>
        <div className="chart-title">Garmin Connect</div>
        <div className="chart-subtitle">
          Activities come from your Garmin account through Garmin's personal API. Syncing and the update check are the
          only times Paceloom goes online.
        </div>
      </div>
      <div>{status ? garminStatusText(status) : '…'}</div>
      <label>
        Personal API key
        <input
          ref={keyField}
          type="password"
          autoComplete="off"
          value={key}
          placeholder={hasKey ? 'Paste a new key to replace the saved one' : 'Paste the key from Garmin Connect'}
          onChange={(event) => setKey(event.target.value)}
        />
      </label>
      <p className="small muted">
        Create it in Garmin Connect → Settings → Personal API token. It is checked with Garmin, then stored in a file only
        your user can read, in the app's data folder (never in the database).
      </p>
      <div className="row">
        <button ref={saveButton} type="button" className="primary" disabled={busy || key.trim() === ''} onClick={() => void saveKey()}>
          Save key
        </button>
        {hasKey && (
          <button ref={removeButton} type="button" disabled={busy} onClick={() => void removeKey()}>
            Remove key
          </button>
        )}
      </div>
      {hasKey && status && (
        <>
          <label className="check">
            <input type="checkbox" checked={status.syncOnStart} onChange={(event) => void setSyncOnStart(event.target.checked)} />
            Sync the last 14 days when Paceloom starts
          </label>
          <ActivityFilesCard syncing={syncing} />
          <div className="row">
            <button ref={syncButton} type="button" disabled={syncing} onClick={(event) => sync(false, event.currentTarget)}>
              {syncing ? 'Syncing…' : 'Sync now'}
            </button>
            <button type="button" disabled={syncing} title="Fetch every activity since your Garmin account started" onClick={(event) => sync(true, event.currentTarget)}>
              Re-sync full history
            </button>
          </div>
        </>
      )}
      {message && <p className="settings-message">{message}</p>}
    </div>
  );
}
