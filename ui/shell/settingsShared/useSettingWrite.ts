/**
 * Writes one setting and asks for the full reload that follows; a failed write leaves its text for the
 * card's message line and reloads nothing. The value pressed shows at once, in `shown`, until the settings
 * read back hold it: the write and the reload take seconds with years of data, and a press must show that it
 * was taken. A refused write lets go of it.
 */
import { useState } from 'react';
import type { Settings } from '../../engine/types';
import { commands } from '../../platform/commands';
import { errorText } from '../../platform/ipc';

type Pressed = Readonly<Record<string, string>>;

function without(pressed: Pressed, keys: readonly string[]): Pressed {
  return Object.fromEntries(Object.entries(pressed).filter(([key]) => !keys.includes(key)));
}

export function useSettingWrite(onSaved: () => void, settings: Settings | null = null) {
  const [error, setError] = useState('');
  const [pressed, setPressed] = useState<Pressed>({});
  const arrived = Object.keys(pressed).filter((key) => settings?.[key] === pressed[key]);
  if (arrived.length > 0) setPressed(without(pressed, arrived));
  const write = async (key: string, value: string) => {
    setError('');
    setPressed((current) => ({ ...current, [key]: value }));
    try {
      await commands.setSetting(key, value);
    } catch (failure) {
      setPressed((current) => without(current, [key]));
      setError(errorText(failure));
      return;
    }
    onSaved();
  };
  const shown: Settings | null = settings && Object.keys(pressed).length > 0 ? { ...settings, ...pressed } : settings;
  return { write, error, shown };
}
