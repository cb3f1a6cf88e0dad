import { useState } from 'react';
import { identityCache, type IdentityCache } from '../../engine/identity/keepIdentity';

/**
 * A component's identity cache. It lives as long as the component, outside render: a render React
 * throws away can only leave an equal value behind, which keeping treats as the same.
 */
export function useIdentityCache<T>(keep: (previous: T, next: T) => T, initial: T): IdentityCache<T> {
  const [cache] = useState(() => identityCache(keep, initial));
  return cache;
}
