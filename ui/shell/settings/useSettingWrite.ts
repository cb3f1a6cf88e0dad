/**
 * Writes one setting and asks for the full reload that follows; a failed write leaves its text for the
 * card's message line and reloads nothing.
 */
import { useState } from 'react';
import { commands } from '../../platform/commands';
import { errorText } from '../../platform/ipc';

export function useSettingWrite(onSaved: () => void) {
  const [error, setError] = useState('');
  const write = async (key: string, value: string) => {
    setError('');
    try {
      await commands.setSetting(key, value);
    } catch (failure) {
      setError(errorText(failure));
      return;
    }
    onSaved();
  };
  return { write, error };
}
