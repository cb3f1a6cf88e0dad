/**
 * The text of a typed field whose owner holds a value rather than a text: what is being typed, until the
 * field is left with a text its rule accepts, and the owner's value written out otherwise. Without it an
 * emptied repeat count would show its old count at once and the next key would type "15" for "5".
 */
import { useState } from 'react';

export function useDraft(shown: string) {
  const [draft, setDraft] = useState<string | null>(null);
  return {
    text: draft ?? shown,
    setDraft,
    /** A refused text stays, beside its message, until it is corrected. */
    leave: (refused: boolean) => {
      if (!refused) setDraft(null);
    },
  };
}
